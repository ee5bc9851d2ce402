# zorbin_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# Builds one GoogleTest program and registers its tests with CTest.
# Tests run with the source and build directories in the environment so
# fixtures can be found without relative-path guessing.
function(zorbin_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "ZORBIN_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZORBIN_BUILD_DIR=${CMAKE_BINARY_DIR};ZORBIN_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
      LABELS "${T_LABELS}")
endfunction()
