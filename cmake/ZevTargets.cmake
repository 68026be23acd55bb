# zev_test(NAME SOURCES... LIBS ...): one GoogleTest executable registered with CTest.
# Tests start in a fresh temporary folder of their own (see runtime/core/tests/test_folder.h),
# so they run in parallel without sharing files.
function(zev_test name)
  if(NOT ZEV_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zev-test-support GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "ZEV_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
endfunction()
