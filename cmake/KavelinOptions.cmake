# Warnings and sanitizers for the project's own targets.

option(KAVELIN_WERROR "Treat warnings as errors" ON)
option(KAVELIN_FUZZ "Build the libFuzzer programs (clang only)" OFF)
set(KAVELIN_SANITIZE "" CACHE STRING "Sanitizers to build with: empty, 'address;undefined' or 'thread'")

add_library(kavelin_warnings INTERFACE)
target_compile_options(kavelin_warnings INTERFACE -Wall -Wextra -Wpedantic
                       $<$<BOOL:${KAVELIN_WERROR}>:-Werror>)

if(KAVELIN_SANITIZE)
  list(JOIN KAVELIN_SANITIZE "," _kavelin_sanitizers)
  add_compile_options(-fsanitize=${_kavelin_sanitizers} -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${_kavelin_sanitizers})
endif()

# kavelin_add_test(NAME name SOURCES ... LIBS ...): one GoogleTest program, discovered by CTest.
function(kavelin_add_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} kavelin_warnings GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
