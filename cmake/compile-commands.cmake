# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# For the tests that read how a build compiles: what its compile_commands.json says.

# Sets `out` to the compile commands, a list, of the sources in build/compile_commands.json whose
# path matches the regular expression `regex`.
function(guessinggame_compile_commands build regex out)
    file(READ ${build}/compile_commands.json commands)
    string(JSON count LENGTH "${commands}")
    set(found)
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            string(JSON file GET "${commands}" ${i} file)
            if(file MATCHES "${regex}")
                string(JSON command GET "${commands}" ${i} command)
                list(APPEND found "${command}")
            endif()
        endforeach()
    endif()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()
