# Runs PROGRAM with ARGS (a ;-list), through EMULATOR where one is given, and checks its exit
# status and output.
#   STATUS      the exit status it must give
#   STDOUT      a regular expression the whole standard output must match
#   STDERR      a regular expression the whole standard error must match
# Both are matched with ^...$ around them, so an expression for one line does not pass a screen
# of messages.
cmake_minimum_required(VERSION 3.25)
# EMULATOR: what runs a cross-built program here, its words separated by "|".
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} "${PROGRAM}" ${ARGS}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)

if(NOT status STREQUAL STATUS)
    message(SEND_ERROR "exit status: got '${status}', expected ${STATUS}")
endif()
if(NOT out MATCHES "^${STDOUT}$")
    message(SEND_ERROR "standard output does not match '^${STDOUT}$'; it was:\n${out}")
endif()
if(NOT err MATCHES "^${STDERR}$")
    message(SEND_ERROR "standard error does not match '^${STDERR}$'; it was:\n${err}")
endif()
