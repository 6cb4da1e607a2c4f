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

# With KAVELIN_FUZZ every library is built with libFuzzer's coverage instrumentation, so the
# fuzzers see their way through the code under test and not only through the harness.
if(KAVELIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KAVELIN_FUZZ needs clang (use the fuzz preset)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_custom_target(fuzzers)
endif()

# kavelin_add_fuzzer(NAME name SOURCES ... LIBS ...): one libFuzzer program; its seed corpus is
# the folder corpus/<name> beside the sources. Every harness sees FuzzSupport.h.
function(kavelin_add_fuzzer)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT KAVELIN_FUZZ)
    return()
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_options(${ARG_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} platform_foundation kavelin_warnings)
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/platform/foundation/fuzz)
  add_dependencies(fuzzers ${ARG_NAME})
endfunction()

# kavelin_add_test(NAME name SOURCES ... LIBS ...): one GoogleTest program, discovered by CTest.
function(kavelin_add_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} kavelin_warnings GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
