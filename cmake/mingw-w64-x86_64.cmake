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

# Tests run under Wine, in a prefix of the build tree's own, without Wine's debug chatter. The
# emulator is one script, since not every CMake tool takes an emulator with arguments.
find_program(GUESS_WINE NAMES wine wine64 wine-stable)
if(GUESS_WINE)
    set(GUESS_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    set(wine_run ${CMAKE_BINARY_DIR}/wine-run.sh)
    file(WRITE ${wine_run}
        "#!/bin/sh\nWINEPREFIX='${GUESS_WINEPREFIX}' WINEDEBUG=-all exec '${GUESS_WINE}' \"$@\"\n")
    file(CHMOD ${wine_run} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
        WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${wine_run})
endif()
