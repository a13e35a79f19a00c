# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers; the results run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_prefix x86_64-w64-mingw32)
# The posix thread model gives the whole C++ thread library.
find_program(CMAKE_C_COMPILER NAMES ${mingw_prefix}-gcc-posix ${mingw_prefix}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${mingw_prefix}-g++-posix ${mingw_prefix}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests run under Wine, in a prefix of the build tree's own, without Wine's debug chatter.
include(${CMAKE_CURRENT_LIST_DIR}/emulator.cmake)
find_program(GUESS_WINE NAMES wine wine64 wine-stable)
if(GUESS_WINE)
    set(GUESS_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    guess_emulator_script(wine-run.sh "WINEPREFIX='${GUESS_WINEPREFIX}' WINEDEBUG=-all exec '${GUESS_WINE}'")
endif()
