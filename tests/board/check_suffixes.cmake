# Runs the suffix listing (EXE) with empty standard input and checks its exact output.
execute_process(COMMAND ${EXE} INPUT_FILE /dev/null OUTPUT_VARIABLE out RESULT_VARIABLE rc TIMEOUT 10)
set(expected "\nK\nM\nM\nB\nT\nT\nQ\nQu\nQu\nS\n")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "suffixes exited with ${rc}")
endif()
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "suffixes printed:\n[${out}]\nexpected:\n[${expected}]")
endif()
