# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# Fails unless the options that `EXE --help` lists (under EMULATOR, if set) are the options that
# the manual page MANPAGE describes in its OPTIONS section, no more and no fewer, and unless
# `EXE --version` and the manual page's title both name VERSION, the one that project() gives.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
foreach(option IN ITEMS help version)
    execute_process(COMMAND ${EMULATOR} ${EXE} --${option} OUTPUT_VARIABLE ${option} RESULT_VARIABLE rc)
    if(NOT rc STREQUAL "0")
        message(FATAL_ERROR "--${option} exited with ${rc}")
    endif()
endforeach()
string(REGEX MATCHALL "\n  (--[a-z]+)" listed "\n${help}")
list(TRANSFORM listed REPLACE "\n  " "")

file(READ ${MANPAGE} page)
string(REGEX REPLACE "\n.*" "" version "${version}")
if(NOT version STREQUAL "guessinggame ${VERSION}")
    message(FATAL_ERROR "--version says '${version}', not 'guessinggame ${VERSION}'")
endif()
if(NOT page MATCHES "\n\\.TH GUESSINGGAME 6 \"[^\"]*\" \"guessinggame ${VERSION}\"")
    message(FATAL_ERROR "the manual page's title names no guessinggame ${VERSION}")
endif()
string(REGEX MATCH "\n\\.SH OPTIONS\n(.*)" options "${page}")
string(REGEX REPLACE "\n\\.SH .*" "" options "${CMAKE_MATCH_1}")
# Each option is the bold first line of a tagged paragraph: .TP, then .B \-\-name
string(REGEX MATCHALL "\\.TP\n\\.B \\\\-\\\\-[a-z]+" described "${options}")
list(TRANSFORM described REPLACE "\\.TP\n\\.B \\\\-\\\\-" "--")

list(SORT listed)
list(SORT described)
if(NOT listed STREQUAL described OR listed STREQUAL "")
    message(FATAL_ERROR "--help lists '${listed}', the manual page's OPTIONS '${described}'")
endif()
message(STATUS "--help and the manual page agree: ${listed}, and name ${VERSION}")
