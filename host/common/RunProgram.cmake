# Runs a program and checks its exit status and what it printed, both of which a PASS_REGULAR_EXPRESSION
# test alone cannot do.
#   cmake -DPROGRAM=path -DARGS="a|b|c" -DSTATUS=2 [-DEXPECT=regex] [-DSTDOUT=regex] [-DSTDERR=regex]
#         [-DWORKDIR=dir] -P RunProgram.cmake
# EXPECT is matched against both outputs together, STDOUT and STDERR against each alone. A program
# that fails says why in exactly one line on standard error.
string(REPLACE "|" ";" _args "${ARGS}")
if(NOT WORKDIR)
  set(WORKDIR ".")
endif()
execute_process(COMMAND "${PROGRAM}" ${_args} WORKING_DIRECTORY "${WORKDIR}"
                RESULT_VARIABLE _status OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
set(_report "\nstdout:\n${_out}\nstderr:\n${_err}")
if(NOT _status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${_status}, expected ${STATUS}${_report}")
endif()
if(DEFINED EXPECT AND NOT "${_out}${_err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "output does not match ${EXPECT}${_report}")
endif()
if(DEFINED STDOUT AND NOT "${_out}" MATCHES "${STDOUT}")
  message(FATAL_ERROR "standard output does not match ${STDOUT}${_report}")
endif()
if(DEFINED STDERR AND NOT "${_err}" MATCHES "${STDERR}")
  message(FATAL_ERROR "standard error does not match ${STDERR}${_report}")
endif()
if(NOT STATUS STREQUAL "0" AND NOT _err MATCHES "^[^\n]+\n$")
  message(FATAL_ERROR "a failure must be one line on standard error${_report}")
endif()
