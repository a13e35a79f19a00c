# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# For cross builds: the emulator that runs the target's programs, as one script of the build
# tree's, since not every CMake tool takes an emulator with arguments.

# Writes CMAKE_BINARY_DIR/<name>, a shell script that runs `line` with the script's own
# arguments after it. `line` is shell text, quoted as it must be.
function(guess_shell_script name line)
    set(script ${CMAKE_BINARY_DIR}/${name})
    file(WRITE ${script} "#!/bin/sh\n${line} \"$@\"\n")
    file(CHMOD ${script} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
        WORLD_READ WORLD_EXECUTE)
endfunction()

# The same, and makes the script the emulator.
function(guess_emulator_script name line)
    guess_shell_script(${name} "${line}")
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/${name} PARENT_SCOPE)
endfunction()
