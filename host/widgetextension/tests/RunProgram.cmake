# Runs a program and checks its exit status and what it printed, both of which a PASS_REGULAR_EXPRESSION
# test alone cannot do.
#   cmake -DPROGRAM=path -DARGS="a|b|c" -DSTATUS=2 -DEXPECT=regex -P RunProgram.cmake
string(REPLACE "|" ";" _args "${ARGS}")
execute_process(COMMAND "${PROGRAM}" ${_args} RESULT_VARIABLE _status OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
if(NOT _status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${_status}, expected ${STATUS}\nstdout:\n${_out}\nstderr:\n${_err}")
endif()
if(NOT "${_out}${_err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "output does not match ${EXPECT}\nstdout:\n${_out}\nstderr:\n${_err}")
endif()
