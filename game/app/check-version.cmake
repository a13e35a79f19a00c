# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# Fails unless `EXE --version` (under EMULATOR, if set) opens with "guessinggame VERSION", the
# version that project() gives, and the manual page MANPAGE, when given, names the same.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
execute_process(COMMAND ${EMULATOR} ${EXE} --version OUTPUT_VARIABLE text RESULT_VARIABLE rc)
if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "--version exited with ${rc}")
endif()
string(REGEX REPLACE "\r?\n.*" "" first "${text}")
if(NOT first STREQUAL "guessinggame ${VERSION}")
    message(FATAL_ERROR "--version says '${first}', not 'guessinggame ${VERSION}'")
endif()
if(MANPAGE)
    file(STRINGS ${MANPAGE} title REGEX "^\\.TH ")
    if(NOT title MATCHES "\"guessinggame ${VERSION}\"")
        message(FATAL_ERROR "the manual page's title '${title}' names no guessinggame ${VERSION}")
    endif()
endif()
message(STATUS "--version names ${VERSION}")
