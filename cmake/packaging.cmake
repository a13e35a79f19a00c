# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# What cpack makes. In the browser's build, guessinggame-web-<version>.zip, the site. On
# Windows, guessinggame-<version>-win64.zip, the player's: the program,
# README.txt and LICENSE.txt with Windows line endings; guessinggame-<version>-win64.msi, which
# installs the same files for the current user; and arith-<version>-windows.zip, for MinGW
# programmers: the arith header, its CMake package, arith.pc and LICENSE.txt.
# Elsewhere the Debian packages, as a distribution splits them: guessinggame (the game, its
# manual page and its desktop files) and libarith-dev (the arith header, its CMake and
# pkg-config files), each with its copyright file and compressed changelog; or, with
# GUESSINGGAME_PACKAGE_FORMAT=RPM (the rpm preset), the RPMs of cmake/rpm/rpm.cmake.

# `text` with its first letter in lower case, in `out`: a summary within a sentence.
function(guessinggame_lower_first out text)
    string(SUBSTRING "${text}" 0 1 first)
    string(SUBSTRING "${text}" 1 -1 rest)
    string(TOLOWER "${first}" first)
    set(${out} "${first}${rest}" PARENT_SCOPE)
endfunction()

set(CPACK_PACKAGE_NAME guessinggame)
set(CPACK_PACKAGE_VENDOR "The guessinggame authors")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CHECKSUM SHA256)
# The time stamps and the file order of the archives are fixed when cpack runs; the time, unless
# the caller sets SOURCE_DATE_EPOCH, is that of the changelog's newest entry.
set(changelog ${PROJECT_SOURCE_DIR}/cmake/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
execute_process(COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${changelog} -DFORMAT=epoch
        -DOUT=${PROJECT_BINARY_DIR}/changelog-epoch -P ${PROJECT_SOURCE_DIR}/cmake/changelog.cmake
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "no date in the changelog's newest entry")
endif()
file(STRINGS ${PROJECT_BINARY_DIR}/changelog-epoch GUESSINGGAME_CHANGELOG_EPOCH)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack-options.cmake)
configure_file(${PROJECT_SOURCE_DIR}/cmake/cpack-options.cmake.in ${CPACK_PROJECT_CONFIG_FILE} @ONLY)

if(EMSCRIPTEN)
    # The site, as any static host serves it: guessinggame-web-<version>.zip, its files below a
    # top folder named as the ZIP, made again in sorted order by zip-sorted.cmake.
    install(DIRECTORY ${GUESSINGGAME_SITE_DIR}/ DESTINATION . COMPONENT web)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_ALL web)
    set(CPACK_PACKAGE_FILE_NAME guessinggame-web-${PROJECT_VERSION})
    set(CPACK_ARCHIVE_WEB_FILE_NAME ${CPACK_PACKAGE_FILE_NAME})
    set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/zip-sorted.cmake)
    include(CPack)
    return()
endif()

if(WIN32)
    # Text files as Windows editors expect them.
    foreach(pair "LICENSE;LICENSE.txt" "cmake/windows/README.txt;README.txt")
        list(GET pair 0 from)
        list(GET pair 1 to)
        configure_file(${PROJECT_SOURCE_DIR}/${from} ${PROJECT_BINARY_DIR}/${to}
            @ONLY NEWLINE_STYLE CRLF)
        install(FILES ${PROJECT_BINARY_DIR}/${to} DESTINATION . COMPONENT game)
    endforeach()
    install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION . COMPONENT arith)
    # One ZIP for each component, each with a top folder named as the ZIP.
    set(CPACK_GENERATOR ZIP)
    set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_ALL game arith)
    set(CPACK_PACKAGE_FILE_NAME guessinggame-${PROJECT_VERSION}-win64)
    set(CPACK_ARCHIVE_GAME_FILE_NAME ${CPACK_PACKAGE_FILE_NAME})
    set(CPACK_ARCHIVE_ARITH_FILE_NAME arith-${PROJECT_VERSION}-windows)
    set(CPACK_STRIP_FILES ON)
    set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/zip-sorted.cmake)

    # The installer, made from the ZIP's files by wixl. Its product code follows from the
    # version, so that two builds of one version agree; the upgrade code never changes, so that
    # each new version replaces the one installed. The package code changes with the files it
    # carries: msi.cmake draws it from them when cpack runs.
    find_program(GUESSINGGAME_WIXL wixl)
    find_program(GUESSINGGAME_MSIBUILD msibuild)
    if(GUESSINGGAME_WIXL AND GUESSINGGAME_MSIBUILD)
        set(namespace 5b0b7a52-6a3e-4c59-9a47-2f4de1c3a6b1)
        set(GUESSINGGAME_MSI_UPGRADE_CODE 8F3E2B61-4C1D-4E8A-9B57-3A6C0D92E4F7)
        string(UUID GUESSINGGAME_MSI_PRODUCT_CODE NAMESPACE ${namespace} NAME "product ${PROJECT_VERSION}"
            TYPE SHA1 UPPER)
        # A component's code stays while its files keep their places.
        string(UUID GUESSINGGAME_MSI_GAME_COMPONENT NAMESPACE ${namespace} NAME "component game"
            TYPE SHA1 UPPER)
        string(UUID GUESSINGGAME_MSI_SHORTCUT_COMPONENT NAMESPACE ${namespace} NAME "component shortcut"
            TYPE SHA1 UPPER)
        string(UUID GUESSINGGAME_MSI_PROGRAMS_COMPONENT NAMESPACE ${namespace} NAME "component programs folder"
            TYPE SHA1 UPPER)
        # The File table's version of the program, as its version resource states it.
        set(CPACK_GUESSINGGAME_MSI_EXE_VERSION
            ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
        set(CPACK_GUESSINGGAME_WIXL ${GUESSINGGAME_WIXL})
        # wixl draws the package code at random: msibuild sets it again, with the summary.
        set(CPACK_GUESSINGGAME_MSIBUILD ${GUESSINGGAME_MSIBUILD})
        set(CPACK_GUESSINGGAME_MSI_NAMESPACE ${namespace})
        # Read back by .ci/check-msi, which holds the installer to these.
        set(CPACK_GUESSINGGAME_MSI_UPGRADE_CODE "{${GUESSINGGAME_MSI_UPGRADE_CODE}}")
        set(CPACK_GUESSINGGAME_MSI_PRODUCT_CODE "{${GUESSINGGAME_MSI_PRODUCT_CODE}}")
        guessinggame_lower_first(summary "${GUESSINGGAME_APP_SUMMARY}")
        set(CPACK_GUESSINGGAME_MSI_SUBJECT "${GUESSINGGAME_APP_NAME} ${PROJECT_VERSION}: a ${summary}")
        set(CPACK_GUESSINGGAME_WXS ${PROJECT_BINARY_DIR}/guessinggame.wxs)
        configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/guessinggame.wxs.in ${CPACK_GUESSINGGAME_WXS} @ONLY)
        set(CPACK_GUESSINGGAME_ICON ${PROJECT_BINARY_DIR}/game/app/guessinggame.ico)
        set(CPACK_GUESSINGGAME_MSI ${PROJECT_BINARY_DIR}/guessinggame-${PROJECT_VERSION}-win64.msi)
        set(CPACK_GUESSINGGAME_MSI_TIMES ${PROJECT_SOURCE_DIR}/cmake/windows/msi-times.py)
        list(APPEND CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/msi.cmake)
    else()
        message(STATUS "wixl or msibuild not found (Debian: wixl, msitools): cpack makes no installer")
    endif()
    include(CPack)
    return()
endif()

# Whoever publishes packages sets the address that Debian's tools and users write to.
set(GUESSINGGAME_PACKAGE_MAINTAINER "The guessinggame authors <guessinggame@packages.invalid>"
    CACHE STRING "Maintainer of the Debian packages and Packager of the RPMs: name <address>")
set(GUESSINGGAME_PACKAGE_FORMAT DEB CACHE STRING "The packages cpack makes: DEB, or RPM laid out for Fedora")
set_property(CACHE GUESSINGGAME_PACKAGE_FORMAT PROPERTY STRINGS DEB RPM)

# What each package holds, in the words of both formats; each format's synopsis opens it.
set(GUESSINGGAME_GAME_DESCRIPTION "A text-console betting game for one player: give a name, an age and a
deposit of play money, then stake part of the balance on a number from 1
to 20 and win ten times the stake. Every game is logged to guess.txt in
the working directory.")
set(GUESSINGGAME_ARITH_DESCRIPTION "arith is a small header-only C++ library: arithmetic modulo 1000000007,
greatest common divisor and least common multiple, the exact floating
remainder, single-bit masks and the distance between two points. Every
routine is defined for every argument. The package holds the header, a
CMake package (find_package(arith)) and a pkg-config file.")
set(GUESSINGGAME_ARITH_SUMMARY "header-only C++ library of arithmetic routines")

set(CPACK_PACKAGE_CONTACT "${GUESSINGGAME_PACKAGE_MAINTAINER}")
# Read back by .ci/check-desktop, which holds the installed desktop files to these.
set(CPACK_GUESSINGGAME_APP_ID ${GUESSINGGAME_APP_ID})
set(CPACK_GUESSINGGAME_APP_SUMMARY "${GUESSINGGAME_APP_SUMMARY}")
set(CPACK_GUESSINGGAME_ICON_SIZES "${GUESSINGGAME_ICON_SIZES}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL game arith)
if(GUESSINGGAME_PACKAGE_FORMAT STREQUAL "RPM")
    include(${CMAKE_CURRENT_LIST_DIR}/rpm/rpm.cmake)
    include(CPack)
    return()
elseif(NOT GUESSINGGAME_PACKAGE_FORMAT STREQUAL "DEB")
    message(FATAL_ERROR "GUESSINGGAME_PACKAGE_FORMAT is DEB or RPM, not '${GUESSINGGAME_PACKAGE_FORMAT}'")
endif()

set(changelog_gz ${PROJECT_BINARY_DIR}/changelog.gz)
guessinggame_gzip(guessinggame_changelog ${PROJECT_SOURCE_DIR}/cmake/debian/changelog ${changelog_gz})

foreach(pair "game;guessinggame" "arith;libarith-dev")
    list(GET pair 0 component)
    list(GET pair 1 package)
    install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${changelog_gz}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
        COMPONENT ${component})
endforeach()

# Each package's description below opens with its own synopsis line. CPack puts the project's
# summary before it unless the summary is CPack's own default, so it is left at that.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GUESSINGGAME_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME guessinggame)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# Debian's synopsis starts in lower case.
guessinggame_lower_first(synopsis "${GUESSINGGAME_APP_SUMMARY}")
set(CPACK_DEBIAN_GAME_DESCRIPTION "${synopsis}\n${GUESSINGGAME_GAME_DESCRIPTION}")
if(CMAKE_CROSSCOMPILING)
    # The Debian architecture of the cross compiler's target, which dpkg names from its triplet.
    find_program(GUESSINGGAME_DPKG_ARCHITECTURE dpkg-architecture REQUIRED)
    execute_process(COMMAND ${GUESSINGGAME_DPKG_ARCHITECTURE} --host-type ${CMAKE_LIBRARY_ARCHITECTURE}
            --query DEB_HOST_ARCH
        OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
        COMMAND_ERROR_IS_FATAL ANY)
    # dpkg-shlibdeps knows only the build machine's libraries: the target's are named here,
    # as dpkg-shlibdeps names them for the native package.
    set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS
        "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 11), libtinfo6 (>= 6)")
else()
    set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
endif()

set(CPACK_DEBIAN_ARITH_PACKAGE_NAME libarith-dev)
set(CPACK_DEBIAN_ARITH_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_ARITH_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_ARITH_DESCRIPTION "${GUESSINGGAME_ARITH_SUMMARY}\n${GUESSINGGAME_ARITH_DESCRIPTION}")

include(CPack)
