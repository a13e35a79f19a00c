# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# Boots a Wine prefix and gives its user real folders for Documents, Desktop and the rest, which
# Wine makes links to the home: a program that writes there writes inside the prefix.
# -DWINE_ENV=wine-env.sh (a script that runs a command in the prefix's environment) -DPREFIX=
execute_process(COMMAND ${WINE_ENV} wineboot --init RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
if(failed)
    message(FATAL_ERROR "wineboot could not boot ${PREFIX}: ${failed}")
endif()
execute_process(COMMAND ${WINE_ENV} wineserver --wait)
file(GLOB folders LIST_DIRECTORIES true ${PREFIX}/drive_c/users/*/*)
foreach(folder IN LISTS folders)
    if(IS_SYMLINK ${folder})
        file(REMOVE ${folder})
        file(MAKE_DIRECTORY ${folder})
    endif()
endforeach()
