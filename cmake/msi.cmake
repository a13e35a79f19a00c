# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# Run by cpack after it made the ZIPs: builds the installer with wixl from the files cpack
# staged for the game's ZIP (the stripped program, README.txt and LICENSE.txt), and writes
# beside it its checksum, <installer>.sha256, as cpack writes those of the ZIPs. wixl takes
# its sources' paths relative to the folder it runs in.
#
# Windows Installer wants a new package code for every package that differs: it is drawn from
# the version and the bytes of everything the installer carries (the files the .wxs names, the
# icon and the .wxs itself), so one tree gives one code and any change gives another. Two
# builds of one tree give the same bytes: the cabinet's file dates and the summary's times are
# SOURCE_DATE_EPOCH's (see cmake/cpack-options.cmake.in).
get_filename_component(top ${CPACK_GUESSINGGAME_MSI} DIRECTORY)
set(game_files ${CPACK_TEMPORARY_DIRECTORY}/game)
file(RELATIVE_PATH staged ${top} ${game_files})
file(RELATIVE_PATH icon ${top} ${CPACK_GUESSINGGAME_ICON})

file(STRINGS ${CPACK_GUESSINGGAME_WXS} sources REGEX "Source=\"\\$\\(var\\.SourceDir\\)/[^\"]+\"")
set(carried)
foreach(line IN LISTS sources)
    string(REGEX MATCH "Source=\"\\$\\(var\\.SourceDir\\)/([^\"]+)\"" _ "${line}")
    list(APPEND carried ${game_files}/${CMAKE_MATCH_1})
endforeach()
set(content "package ${CPACK_PACKAGE_VERSION}")
foreach(file IN LISTS carried CPACK_GUESSINGGAME_ICON CPACK_GUESSINGGAME_WXS)
    file(SHA256 ${file} hash)
    get_filename_component(name ${file} NAME)
    string(APPEND content " ${name}:${hash}")
endforeach()
string(UUID package_code NAMESPACE ${CPACK_GUESSINGGAME_MSI_NAMESPACE} NAME "${content}" TYPE SHA1 UPPER)

# The cabinet takes each file's modification time, as a local time.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} ${carried}
        COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
        ${CPACK_GUESSINGGAME_WIXL} --arch x64 -D SourceDir=${staged} -D IconFile=${icon}
        -o ${CPACK_GUESSINGGAME_MSI} ${CPACK_GUESSINGGAME_WXS}
    WORKING_DIRECTORY ${top}
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(
    COMMAND ${CPACK_GUESSINGGAME_MSIBUILD} ${CPACK_GUESSINGGAME_MSI}
        -s ${CPACK_GUESSINGGAME_MSI_SUBJECT} ${CPACK_PACKAGE_VENDOR} "x64;1033"
        "{${package_code}}"
    COMMAND_ERROR_IS_FATAL ANY)
# What wixl 0.101 cannot say: the program's version and language, as its version resource
# gives them, so that Windows Installer compares it as a versioned file (which has no hash);
# and an immediate action's type without the bit that only deferred actions take.
execute_process(
    COMMAND ${CPACK_GUESSINGGAME_MSIBUILD} ${CPACK_GUESSINGGAME_MSI}
        -q "UPDATE `File` SET `Version` = '${CPACK_GUESSINGGAME_MSI_EXE_VERSION}', `Language` = '1033' \
WHERE `File` = 'guessinggame.exe'"
        -q "DELETE FROM `MsiFileHash` WHERE `File_` = 'guessinggame.exe'"
        -q "UPDATE `CustomAction` SET `Type` = 51 WHERE `Action` = 'SetInstallLocation'"
    COMMAND_ERROR_IS_FATAL ANY)
# msibuild stamps the summary with the time it ran.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    find_program(GUESSINGGAME_PYTHON3 python3 REQUIRED)
    execute_process(COMMAND ${GUESSINGGAME_PYTHON3} ${CPACK_GUESSINGGAME_MSI_TIMES} ${CPACK_GUESSINGGAME_MSI}
            $ENV{SOURCE_DATE_EPOCH}
        COMMAND_ERROR_IS_FATAL ANY)
endif()
file(SHA256 ${CPACK_GUESSINGGAME_MSI} hash)
get_filename_component(name ${CPACK_GUESSINGGAME_MSI} NAME)
file(WRITE ${CPACK_GUESSINGGAME_MSI}.sha256 "${hash}  ${name}\n")
message(STATUS "Installer ${CPACK_GUESSINGGAME_MSI} generated, package code {${package_code}}.")
