# zev_test(NAME SOURCES... LIBS ...): one GoogleTest executable registered with CTest.
# Tests make fresh folders of their own under the system's temporary folder (see
# testsupport/test_folder.h), so they run in parallel without sharing files, and a child that
# gives up root to meet the file system's refusals can still reach them wherever the build is.
function(zev_test name)
  if(NOT ZEV_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zev-test-support GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()
