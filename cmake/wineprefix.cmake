# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# Boots the build tree's Wine prefix once, as part of the build, so that tests running in
# parallel find it ready instead of racing to create it.
add_custom_command(OUTPUT ${GUESSINGGAME_WINEPREFIX}/system.reg
    COMMAND ${CMAKE_COMMAND} -DWINE_ENV=${CMAKE_BINARY_DIR}/wine-env.sh -DPREFIX=${GUESSINGGAME_WINEPREFIX}
        -P ${PROJECT_SOURCE_DIR}/cmake/wineboot.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/wineboot.cmake
    COMMENT "Booting the Wine prefix for the tests"
    VERBATIM)
add_custom_target(guessinggame_wineprefix ALL DEPENDS ${GUESSINGGAME_WINEPREFIX}/system.reg)
