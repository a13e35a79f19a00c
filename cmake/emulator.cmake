# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# For cross builds: the emulator that runs the target's programs, as one script of the build
# tree's, since not every CMake tool takes an emulator with arguments. Windows programs run
# under Wine, in a prefix of the build tree's own, without Wine's debug chatter; Linux programs
# of another processor under qemu-user. .ci's checks play the packaged game with the same
# scripts.

# Writes CMAKE_BINARY_DIR/<name>, a shell script that runs `line` with the script's own
# arguments after it. `line` is shell text, quoted as it must be.
function(guessinggame_shell_script name line)
    set(script ${CMAKE_BINARY_DIR}/${name})
    file(WRITE ${script} "#!/bin/sh\n${line} \"$@\"\n")
    file(CHMOD ${script} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
        WORLD_READ WORLD_EXECUTE)
endfunction()

if(WIN32)
    # Wine keeps to the build tree: its home and XDG folders are wine-home, its server's folder
    # lies in wine-tmp, and its menu builder, which writes the desktop's menus, is off.
    # wine-env.sh runs any command (wineboot, wineserver) so; wine-run.sh, the emulator, runs a
    # program under Wine so.
    find_program(GUESSINGGAME_WINE NAMES wine wine64 wine-stable)
    if(GUESSINGGAME_WINE)
        set(GUESSINGGAME_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
        set(home ${CMAKE_BINARY_DIR}/wine-home)
        set(tmp ${CMAKE_BINARY_DIR}/wine-tmp)
        set(env "mkdir -p '${home}' '${tmp}' && WINEPREFIX='${GUESSINGGAME_WINEPREFIX}' WINEDEBUG=-all \
WINEDLLOVERRIDES=winemenubuilder.exe=d HOME='${home}' XDG_CONFIG_HOME='${home}/.config' \
XDG_DATA_HOME='${home}/.local/share' XDG_CACHE_HOME='${home}/.cache' XDG_STATE_HOME='${home}/.local/state' \
TMPDIR='${tmp}' exec")
        guessinggame_shell_script(wine-env.sh "${env}")
        # Every program run under Wine first makes sure of a server that stays a minute after its
        # last client, with Wine's own services started. Programs started one after another, as
        # tests are, otherwise meet a server whose last client has just left and that is going
        # away ("a wine server seems to be running, but I cannot connect to it"). wine-server.sh
        # starts the server, unless one runs, and the services with every standard stream on the
        # null device and wine-tmp as their folder, so that they hold no test's output or folder;
        # flock makes one program start them while the others wait until they run, and -o keeps
        # the lock out of the server and the services.
        find_program(GUESSINGGAME_WINESERVER NAMES wineserver wineserver64 wineserver-stable REQUIRED)
        guessinggame_shell_script(wine-server.sh "${env} sh -c 'cd \"$2\" || exit; \
\"$0\" -p60 </dev/null >/dev/null 2>&1 || exit 0; exec \"$1\" cmd /c exit </dev/null >/dev/null 2>&1' \
'${GUESSINGGAME_WINESERVER}' '${GUESSINGGAME_WINE}' '${tmp}'")
        guessinggame_shell_script(wine-run.sh "${env} sh -c 'flock -o \"$0\" \"$1\"; shift; exec \"$@\"' \
'${tmp}/server.lock' '${CMAKE_BINARY_DIR}/wine-server.sh' '${GUESSINGGAME_WINE}'")
        set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
    endif()
else()
    # The cross C library, below /usr/<triplet> as Debian's cross compilers install it, comes
    # first: the system's library of that architecture (there for libtinfo) does not match the
    # cross loader, and a program that mixes the two hangs in fork.
    find_program(GUESSINGGAME_QEMU NAMES qemu-${CMAKE_SYSTEM_PROCESSOR} qemu-${CMAKE_SYSTEM_PROCESSOR}-static)
    if(GUESSINGGAME_QEMU)
        set(sysroot /usr/${CMAKE_LIBRARY_ARCHITECTURE})
        guessinggame_shell_script(qemu-run.sh
            "exec '${GUESSINGGAME_QEMU}' -L ${sysroot} -E LD_LIBRARY_PATH=${sysroot}/lib")
        set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/qemu-run.sh)
    endif()
endif()
