# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# The RPMs, laid out as Fedora lays out its own (the rpm preset also puts the game in bin/):
# - guessinggame: /usr/bin/guessinggame, its manual page, desktop entry, metainfo and icons;
# - arith-devel, noarch: the arith header, and its CMake package and pkg-config file under
#   /usr/share, where arch-independent files go;
# each with its licence in /usr/share/licenses/<name>/ and a %changelog made from
# cmake/debian/changelog. Two builds of one commit give the same bytes: every file time is
# clamped to SOURCE_DATE_EPOCH (see cmake/cpack-options.cmake.in), which is also the build
# time, and the build host is fixed. Included by cmake/packaging.cmake.
set(release 1)
set(licenses ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/licenses)
foreach(pair "game;guessinggame" "arith;arith-devel")
    list(GET pair 0 component)
    list(GET pair 1 package)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/licenses/${package}
        COMPONENT ${component})
    string(TOUPPER ${component} upper)
    set(CPACK_RPM_${upper}_PACKAGE_NAME ${package})
    set(CPACK_RPM_${upper}_USER_FILELIST "%license ${licenses}/${package}/LICENSE")
endforeach()

set(CPACK_GENERATOR RPM)
set(CPACK_RPM_COMPONENT_INSTALL ON)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE ${release})
set(CPACK_RPM_PACKAGE_LICENSE MIT)
# A distribution's package lies where the distribution puts it.
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_PACKAGE_RELOCATABLE OFF)

set(CPACK_RPM_GAME_PACKAGE_SUMMARY "${GUESSINGGAME_APP_SUMMARY}")
set(CPACK_RPM_GAME_PACKAGE_DESCRIPTION "${GUESSINGGAME_GAME_DESCRIPTION}")
set(CPACK_RPM_GAME_PACKAGE_GROUP "Amusements/Games")
# The icon theme's folders are its own.
set(CPACK_RPM_GAME_PACKAGE_REQUIRES hicolor-icon-theme)
string(SUBSTRING "${GUESSINGGAME_ARITH_SUMMARY}" 0 1 first)
string(SUBSTRING "${GUESSINGGAME_ARITH_SUMMARY}" 1 -1 rest)
string(TOUPPER "${first}" first)
set(CPACK_RPM_ARITH_PACKAGE_SUMMARY "${first}${rest}")
set(CPACK_RPM_ARITH_PACKAGE_DESCRIPTION "${GUESSINGGAME_ARITH_DESCRIPTION}")
set(CPACK_RPM_ARITH_PACKAGE_GROUP "Development/Libraries")
set(CPACK_RPM_ARITH_PACKAGE_ARCHITECTURE noarch)
# The game has its manual page; the library's documentation is the README's "Using arith".
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/arith-devel COMPONENT arith)

# The folders that the system's own packages own (filesystem, hicolor-icon-theme) stay theirs.
get_property(system_folders GLOBAL PROPERTY GUESSINGGAME_SYSTEM_FOLDERS)
list(APPEND system_folders ${CMAKE_INSTALL_DATADIR}/licenses ${CMAKE_INSTALL_MANDIR} ${CMAKE_INSTALL_MANDIR}/man6
    ${CMAKE_INSTALL_DATADIR}/cmake ${CMAKE_INSTALL_DATADIR}/pkgconfig)
list(TRANSFORM system_folders PREPEND ${CPACK_PACKAGING_INSTALL_PREFIX}/)
list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION ${system_folders})

set(CPACK_RPM_CHANGELOG_FILE ${PROJECT_BINARY_DIR}/rpm-changelog)
set(changelog ${PROJECT_SOURCE_DIR}/cmake/debian/changelog)
add_custom_command(OUTPUT ${CPACK_RPM_CHANGELOG_FILE}
    COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${changelog} -DFORMAT=rpm -DRELEASE=${release}
        -DOUT=${CPACK_RPM_CHANGELOG_FILE} -P ${PROJECT_SOURCE_DIR}/cmake/changelog.cmake
    DEPENDS ${changelog} ${PROJECT_SOURCE_DIR}/cmake/changelog.cmake
    VERBATIM)
add_custom_target(guessinggame_rpm_changelog ALL DEPENDS ${CPACK_RPM_CHANGELOG_FILE})

# The Packager tag comes from rpm's macro; the build ID links that rpm adds below
# /usr/lib/.build-id are left to debuginfo packages, which these are not. rpmbuild keeps its
# database in the build tree, not in the home.
set(CPACK_RPM_SPEC_MORE_DEFINE "%global packager ${GUESSINGGAME_PACKAGE_MAINTAINER}
%global _dbpath ${PROJECT_BINARY_DIR}/rpmdb
%global _buildhost packages.invalid
%global clamp_mtime_to_source_date_epoch 1
%global use_source_date_epoch_as_buildtime 1
%global _build_id_links none")
