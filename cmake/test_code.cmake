# The tests' own code is compiled to be checked and run once, not to be
# fast or stepped through: at -O1 without debug information it compiles in
# less than half the time of -O2 -g, and the code that the tests exercise
# keeps the build's own flags. Under clang it is compiled at -O0, in less
# than half the time of -O1 under the sanitizers: clang warns from its
# front end alone, where g++ finds some faults only as it optimises. The
# programs whose own code runs long (the lookup's, which compare it with
# plain models on many random inputs) keep -O1. Every GoogleTest program
# links one of these.
option(DEFINE_TEST_DEBUG_INFO "Compile the tests' own code with the build's flags, to step through a test in a debugger"
       OFF)
add_library(define_test_code INTERFACE)
add_library(define_long_test_code INTERFACE)
if(NOT DEFINE_TEST_DEBUG_INFO)
  target_compile_options(define_long_test_code INTERFACE -O1 -g0)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(define_test_code INTERFACE -O0 -g0)
  else()
    target_compile_options(define_test_code INTERFACE -O1 -g0)
  endif()
endif()

# Most of a test file's compile time is GoogleTest's headers, so a test
# program's own files are compiled a few to a translation unit; the
# batches stay small enough that a machine of many cores still compiles
# them side by side. The code under test is in libraries of its own,
# compiled as cmake/folder_units.cmake says.
option(DEFINE_TEST_UNITY_BUILD "Compile the tests' own files a batch to a translation unit" ON)
set(DEFINE_TEST_UNITY_BATCH_SIZE
    6
    CACHE STRING "How many of a test program's own files make one translation unit")

# A GoogleTest program's own files: their flags, and their batches.
# RUNS_LONG names a program whose own code runs long.
function(define_test_program target)
  cmake_parse_arguments(PARSE_ARGV 1 test "RUNS_LONG" "" "")
  if(test_RUNS_LONG)
    target_link_libraries(${target} PRIVATE define_long_test_code)
  else()
    target_link_libraries(${target} PRIVATE define_test_code)
  endif()
  if(DEFINE_TEST_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE
                                                                                   ${DEFINE_TEST_UNITY_BATCH_SIZE})
    define_file_commands(${target})
  endif()
endfunction()
