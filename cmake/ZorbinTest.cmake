# zorbin_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2
#                 [BUDGET seconds] [HEAVY])
# Builds one GoogleTest program and registers its tests with CTest, each
# labelled with the program's name, so that CTest's label summary gives
# every suite's time.
# BUDGET is the measured time budget of each of its tests: CTest stops a test
# that runs longer and reports it as failed (default: the runner's --timeout).
# HEAVY marks a suite built only when ZORBIN_HEAVY_TESTS is on (the plain
# build).
# Tests find the programs through ZORBIN_BIN_DIR in their environment, and
# the source and build directories through the compile definitions
# ZORBIN_SOURCE_DIR_DEFAULT, ZORBIN_BUILD_DIR_DEFAULT and ZORBIN_BIN_DIR_DEFAULT.
# Without ZORBIN_TESTS it builds nothing.
function(zorbin_add_test name)
  cmake_parse_arguments(T "HEAVY" "BUDGET" "SOURCES;LIBS" ${ARGN})
  if(NOT ZORBIN_TESTS OR (T_HEAVY AND NOT ZORBIN_HEAVY_TESTS))
    return()
  endif()
  set(budget_property)
  if(T_BUDGET)
    set(budget_property TIMEOUT ${T_BUDGET})
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # The same directories as compile-time fallbacks, for a test run by hand.
  target_compile_definitions(${name} PRIVATE
    ZORBIN_SOURCE_DIR_DEFAULT="${CMAKE_SOURCE_DIR}"
    ZORBIN_BUILD_DIR_DEFAULT="${CMAKE_BINARY_DIR}"
    ZORBIN_BIN_DIR_DEFAULT="${CMAKE_BINARY_DIR}/bin")
  # gtest_discover_tests splits a list-valued ENVIRONMENT into separate
  # property arguments, so only the one variable the tests read at run time
  # goes there; the other directories come in as compile definitions. For
  # the same reason a test has one label only.
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ZORBIN_BIN_DIR=${CMAKE_BINARY_DIR}/bin" LABELS ${name}
               ${budget_property})
endfunction()
