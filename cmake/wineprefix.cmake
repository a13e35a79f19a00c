# SPDX-License-Identifier: MIT
# Boots the build tree's Wine prefix once, as part of the build, so that tests running in
# parallel find it ready instead of racing to create it.
find_program(GUESS_WINEBOOT NAMES wineboot wineboot-stable REQUIRED)
add_custom_command(OUTPUT ${GUESS_WINEPREFIX}/system.reg
    COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${GUESS_WINEPREFIX} WINEDEBUG=-all ${GUESS_WINEBOOT} --init
    COMMENT "Booting the Wine prefix for the tests"
    VERBATIM)
add_custom_target(guessinggame_wineprefix ALL DEPENDS ${GUESS_WINEPREFIX}/system.reg)
