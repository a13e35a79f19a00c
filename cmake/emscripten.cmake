# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# The build for the browser, with the emscripten found on PATH (Debian's package emscripten, or
# an emsdk's): its own toolchain file, which em-config finds, does the rest.
find_program(GUESSINGGAME_EM_CONFIG em-config)
if(NOT GUESSINGGAME_EM_CONFIG)
    message(FATAL_ERROR "The browser's build needs emscripten's em-config on PATH (Debian: emscripten)")
endif()
execute_process(COMMAND ${GUESSINGGAME_EM_CONFIG} EMSCRIPTEN_ROOT
    OUTPUT_VARIABLE guessinggame_emscripten_root OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE guessinggame_em_config_failed)
if(guessinggame_em_config_failed)
    message(FATAL_ERROR "em-config could not say where emscripten is")
endif()
include(${guessinggame_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
