# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# Files compressed as Debian's tools compress them: gzip -9, and -n for no name or time stamp.
find_program(GUESSINGGAME_GZIP gzip REQUIRED)

# Builds `output`, input compressed, as part of the target `target` that every build makes.
function(guessinggame_gzip target input output)
    add_custom_command(OUTPUT ${output}
        COMMAND ${GUESSINGGAME_GZIP} -9nc ${input} > ${output}
        DEPENDS ${input}
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
