# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# Fails unless the game's sources keep to their layers (GAME_DIR is the game's source folder):
# - game/logic/ includes the C++ standard library, GoogleTest and game/testing/ (its tests) and
#   game/logic/ alone: no header of the system's or of the platform layer's, and it tests no
#   platform macro;
# - no source file of the game, header or .cpp, tests a platform macro: each platform's code is a
#   file of its own. The files that may are named in platform_tests below, each with its reason;
# - the code of one platform (game/platform/posix/, windows/ or web/) includes no header of
#   another's, and the files that every platform shares (game/platform/*) none of any platform's.
cmake_minimum_required(VERSION 3.25)
# game/platform/system.h: the one header that names the system the game is built for, so that
# the rest of the game asks it and never the macro.
set(platform_tests platform/system.h)
set(platform_macro
    "^[ \t]*#[ \t]*(if|ifdef|ifndef|elif).*(_WIN32|_WIN64|__linux__|__unix__|__APPLE__|_MSC_VER|__MINGW|__EMSCRIPTEN__)")
set(faults)

file(GLOB_RECURSE logic_files RELATIVE ${GAME_DIR} ${GAME_DIR}/logic/*.h ${GAME_DIR}/logic/*.cpp)
foreach(file IN LISTS logic_files)
    file(STRINGS ${GAME_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
        if(line MATCHES "#[ \t]*include[ \t]*<([a-z_]+)>" OR line MATCHES "#[ \t]*include[ \t]*<gtest/gtest\\.h>"
           OR line MATCHES "#[ \t]*include[ \t]*\"game/logic/[a-z0-9_]+\\.h\"")
            continue()
        endif()
        # A test may also use what the tests share, which is as portable as the logic.
        if(file MATCHES "_test\\.cpp$" AND line MATCHES "#[ \t]*include[ \t]*\"game/testing/[a-z0-9_]+\\.h\"")
            continue()
        endif()
        list(APPEND faults "${file}: the logic includes what is not its own or the standard library's: ${line}")
    endforeach()
    file(STRINGS ${GAME_DIR}/${file} tests REGEX "${platform_macro}")
    foreach(line IN LISTS tests)
        list(APPEND faults "${file}: the logic tests a platform: ${line}")
    endforeach()
endforeach()

file(GLOB_RECURSE sources RELATIVE ${GAME_DIR} ${GAME_DIR}/*.cpp ${GAME_DIR}/*.h)
foreach(file IN LISTS sources)
    if(file IN_LIST platform_tests)
        continue()
    endif()
    file(STRINGS ${GAME_DIR}/${file} tests REGEX "${platform_macro}")
    foreach(line IN LISTS tests)
        list(APPEND faults "${file}: a source file tests a platform, where a file of its own should stand: ${line}")
    endforeach()
endforeach()
foreach(file IN LISTS sources)
    if(NOT file MATCHES "^platform/")
        continue()
    endif()
    set(own "")
    if(file MATCHES "^platform/([a-z0-9_]+)/")
        set(own ${CMAKE_MATCH_1})
    endif()
    file(STRINGS ${GAME_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/platform/[a-z0-9_]+/")
    foreach(line IN LISTS includes)
        string(REGEX MATCH "game/platform/([a-z0-9_]+)/" named "${line}")
        if(NOT CMAKE_MATCH_1 STREQUAL own)
            list(APPEND faults "${file}: a platform's file includes another platform's, or a shared file one of a platform's: ${line}")
        endif()
    endforeach()
endforeach()
foreach(file IN LISTS platform_tests)
    if(NOT EXISTS ${GAME_DIR}/${file})
        list(APPEND faults "${file}: named as allowed to test a platform, but there is no such file")
    endif()
endforeach()

if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "${text}")
endif()
list(LENGTH logic_files logic_count)
list(LENGTH sources source_count)
message(STATUS "layers kept: ${logic_count} logic files, ${source_count} sources checked")
