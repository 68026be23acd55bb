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

# zev_window_layouts(TARGET): compiles the folder's window layouts (windows/<Name>.layout) into
# TARGET as zev::layouts::<Name>, declared in "<folder>/window_layouts.h". The layouts are read
# at run time (runtime/ui/window_layout.h); shell's tests read every layout file of the tree.
function(zev_window_layouts target)
  file(GLOB layouts CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/windows/*.layout")
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(out "${CMAKE_CURRENT_BINARY_DIR}/generated")
  set(header "${out}/${folder}/window_layouts.h")
  set(source "${out}/${folder}/window_layouts.cpp")
  # Passed joined by "|": a ";" would split the argument on its way to the script.
  string(REPLACE ";" "|" joined "${layouts}")
  add_custom_command(
    OUTPUT "${header}" "${source}"
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DHEADER=${header} -DSOURCE=${source}
            "-DLAYOUTS=${joined}" -P "${PROJECT_SOURCE_DIR}/cmake/embed_layouts.cmake"
    DEPENDS ${layouts} "${PROJECT_SOURCE_DIR}/cmake/embed_layouts.cmake"
    COMMENT "Window layouts of ${folder}"
    VERBATIM)
  target_sources(${target} PRIVATE "${source}" "${header}")
  target_include_directories(${target} PUBLIC "${out}")
endfunction()
