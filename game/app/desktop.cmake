# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# The game's place on a Linux desktop, installed with it, each file named by the game's
# reverse-DNS id: a desktop entry that starts it in a terminal, where the window waits for Enter
# when the game is over (--hold); AppStream metainfo, which software centres read, its releases
# taken from the Debian changelog when the game is built; and its icon in the hicolor theme, the
# SVG itself and PNGs rendered from it.

# The entry runs the installed game by its full path, which only the install knows.
set(desktop ${CMAKE_CURRENT_BINARY_DIR}/${GUESSINGGAME_APP_ID}.desktop)
set(GUESSINGGAME_GAME "@GUESSINGGAME_GAME@")
configure_file(guessinggame.desktop.in ${CMAKE_CURRENT_BINARY_DIR}/guessinggame.desktop.in @ONLY)
install(CODE "
    set(GUESSINGGAME_GAME \"\${CMAKE_INSTALL_PREFIX}/${GUESSINGGAME_INSTALL_GAMESDIR}/guessinggame\")
    configure_file(\"${CMAKE_CURRENT_BINARY_DIR}/guessinggame.desktop.in\" \"${desktop}\" @ONLY)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
        TYPE FILE FILES \"${desktop}\")"
    COMPONENT game)

set(metainfo ${CMAKE_CURRENT_BINARY_DIR}/${GUESSINGGAME_APP_ID}.metainfo.xml)
set(GUESSINGGAME_RELEASES "@GUESSINGGAME_RELEASES@")
configure_file(guessinggame.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/guessinggame.metainfo.xml.in
    @ONLY)
set(changelog ${PROJECT_SOURCE_DIR}/cmake/debian/changelog)
add_custom_command(OUTPUT ${metainfo}
    COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${changelog} -DFORMAT=appstream
        -DIN=${CMAKE_CURRENT_BINARY_DIR}/guessinggame.metainfo.xml.in
        -DOUT=${metainfo} -P ${PROJECT_SOURCE_DIR}/cmake/changelog.cmake
    DEPENDS ${changelog} ${CMAKE_CURRENT_BINARY_DIR}/guessinggame.metainfo.xml.in
        ${PROJECT_SOURCE_DIR}/cmake/changelog.cmake
    VERBATIM)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)

set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES guessinggame.svg DESTINATION ${icons}/scalable/apps RENAME ${GUESSINGGAME_APP_ID}.svg
    COMPONENT game)
set(sizes ${GUESSINGGAME_ICON_SIZES})
set(pngs)
if(GUESSINGGAME_RSVG_CONVERT)
    guessinggame_icon_pngs(pngs ${sizes})
    foreach(size png IN ZIP_LISTS sizes pngs)
        install(FILES ${png} DESTINATION ${icons}/${size}x${size}/apps RENAME ${GUESSINGGAME_APP_ID}.png
            COMPONENT game)
    endforeach()
else()
    message(WARNING "rsvg-convert not found (Debian: librsvg2-bin): the game installs its SVG icon "
        "alone, without the PNGs that desktops without SVG support need")
endif()
add_custom_target(guessinggame_desktop_files ALL DEPENDS ${metainfo} ${pngs})

# The folders these go in, below the prefix, belong to the system (its filesystem and icon
# theme), not to the game: an RPM does not own them.
set(system_folders ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/metainfo
    ${CMAKE_INSTALL_DATADIR}/icons ${icons} ${icons}/scalable ${icons}/scalable/apps)
foreach(size IN LISTS sizes)
    list(APPEND system_folders ${icons}/${size}x${size} ${icons}/${size}x${size}/apps)
endforeach()
set_property(GLOBAL APPEND PROPERTY GUESSINGGAME_SYSTEM_FOLDERS ${system_folders})
