# SPDX-FileCopyrightText: 2026 the guessinggame authors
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

# Tests run under Wine, in a prefix of the build tree's own, without Wine's debug chatter. Wine
# keeps to the build tree: its home and XDG folders are wine-home, its server's folder lies in
# wine-tmp, and its menu builder, which writes the desktop's menus, is off. wine-env.sh runs any
# command (wineboot, wineserver) so; wine-run.sh, the emulator, runs a program under Wine so.
include(${CMAKE_CURRENT_LIST_DIR}/emulator.cmake)
find_program(GUESS_WINE NAMES wine wine64 wine-stable)
if(GUESS_WINE)
    set(GUESS_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    set(home ${CMAKE_BINARY_DIR}/wine-home)
    set(tmp ${CMAKE_BINARY_DIR}/wine-tmp)
    set(env "mkdir -p '${home}' '${tmp}' && WINEPREFIX='${GUESS_WINEPREFIX}' WINEDEBUG=-all \
WINEDLLOVERRIDES=winemenubuilder.exe=d HOME='${home}' XDG_CONFIG_HOME='${home}/.config' \
XDG_DATA_HOME='${home}/.local/share' XDG_CACHE_HOME='${home}/.cache' XDG_STATE_HOME='${home}/.local/state' \
TMPDIR='${tmp}' exec")
    guess_shell_script(wine-env.sh "${env}")
    # Every program run under Wine first makes sure of a server that stays a minute after its last
    # client, with Wine's own services started. Programs started one after another, as tests
    # are, otherwise meet a server whose last client has just left and that is going away ("a
    # wine server seems to be running, but I cannot connect to it"). wine-server.sh starts the
    # server, unless one runs, and the services with every standard stream on the null device and
    # wine-tmp as their folder, so that they hold no test's output or folder; flock makes one
    # program start them while the others wait until they run, and -o keeps the lock out of the
    # server and the services.
    find_program(GUESS_WINESERVER NAMES wineserver wineserver64 wineserver-stable REQUIRED)
    guess_shell_script(wine-server.sh "${env} sh -c 'cd \"$2\" || exit; \
\"$0\" -p60 </dev/null >/dev/null 2>&1 || exit 0; exec \"$1\" cmd /c exit </dev/null >/dev/null 2>&1' \
'${GUESS_WINESERVER}' '${GUESS_WINE}' '${tmp}'")
    guess_emulator_script(wine-run.sh "${env} sh -c 'flock -o \"$0\" \"$1\"; shift; exec \"$@\"' \
'${tmp}/server.lock' '${CMAKE_BINARY_DIR}/wine-server.sh' '${GUESS_WINE}'")
endif()
