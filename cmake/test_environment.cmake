# The environment of the tests that start a command: a cross build runs its
# tests, and the commands that they start, under the emulator, which the
# tests start by its full path. Sets define_test_environment in the
# including directory.
set(define_test_environment "")
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(define_emulator_words ${CMAKE_CROSSCOMPILING_EMULATOR})
  list(POP_FRONT define_emulator_words define_emulator_name)
  find_program(DEFINE_EMULATOR ${define_emulator_name} REQUIRED)
  list(JOIN define_emulator_words " " define_emulator_arguments)
  set(define_test_environment "DEFINE_TEST_EMULATOR=${DEFINE_EMULATOR} ${define_emulator_arguments}")
endif()
