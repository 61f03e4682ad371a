# The tests' own code is compiled to be checked and run once, not to be
# fast or stepped through: at -O1 without debug information it compiles in
# less than half the time of -O2 -g, and the code that the tests exercise
# keeps the build's own flags. Every GoogleTest program links this.
option(DEFINE_TEST_DEBUG_INFO "Compile the tests' own code with the build's flags, to step through a test in a debugger"
       OFF)
add_library(define_test_code INTERFACE)
if(NOT DEFINE_TEST_DEBUG_INFO)
  target_compile_options(define_test_code INTERFACE -O1 -g0)
endif()
