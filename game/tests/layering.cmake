# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# Fails unless every layer uses only the layers below it, in what its files include and in what
# its targets link (ROOT is the source tree, LINKS the links that configuring wrote: one
# "target folder dependency folder" a line). From the bottom:
# - arith/ and game/base/: the C++ standard library, and their own headers;
# - game/logic/: those and game/base/: portable C++, no header of the system's;
# - game/platform/: the system's headers too, and game/base/; never the logic, which stands beside it;
# - game/app/: all of the above;
# - game/testing/ and game/tests/ may use every layer. So may the unit tests beside each module
#   (x_test.cpp), which also include GoogleTest, but for the portable layers' own: a test of
#   arith, the base or the logic may use its layer, those below and game/testing/ alone.
# Inside game/platform/, each platform's folder (posix/, windows/, web/) includes no header of
# another's, and the files that every platform shares none of any platform's.
# And no source file of the game tests a platform macro: each platform's code is a file of its
# own. The files that may are named in platform_tests below, each with its reason.
cmake_minimum_required(VERSION 3.25)

# Each layer, by its folder, and the layers it may use besides itself.
set(layers arith game/base game/logic game/platform game/app game/testing game/tests)
set(uses_arith)
set(uses_game/base)
set(uses_game/logic game/base arith)
set(uses_game/platform game/base arith)
set(uses_game/app game/base arith game/logic game/platform)
set(uses_game/testing ${layers})
set(uses_game/tests ${layers})
# The layers that may include the system's headers, not the standard library's alone, and the
# portable ones, whose tests stay portable too.
set(system_layers game/platform game/app game/testing game/tests)
set(portable_layers arith game/base game/logic)

# game/platform/system.h: the one header that names the system the game is built for, so that
# the rest of the game asks it and never the macro.
set(platform_tests game/platform/system.h)
set(platform_macro
    "^[ \t]*#[ \t]*(if|ifdef|ifndef|elif).*(_WIN32|_WIN64|__linux__|__unix__|__APPLE__|_MSC_VER|__MINGW|__EMSCRIPTEN__)")
set(faults)

# The layer of a path from the root: its folder among the layers, or nothing.
function(layer_of path out)
    set(found)
    foreach(layer IN LISTS layers)
        if(path MATCHES "^${layer}/")
            set(found ${layer})
        endif()
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# The platform's folder of a path from the root (posix, windows, web), or nothing.
function(platform_of path out)
    set(found)
    if(path MATCHES "^game/platform/([a-z0-9_]+)/")
        set(found ${CMAKE_MATCH_1})
    endif()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/arith/*.h ${ROOT}/arith/*.cpp ${ROOT}/game/*.h ${ROOT}/game/*.cpp)
foreach(file IN LISTS files)
    layer_of(${file} layer)
    set(allowed ${layer} ${uses_${layer}})
    set(test OFF)
    if(file MATCHES "_test\\.cpp$")
        set(test ON)
        if(layer IN_LIST portable_layers)
            list(APPEND allowed game/testing)
        else()
            set(allowed ${layers})
        endif()
    endif()
    file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
        if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
            set(header ${CMAKE_MATCH_1})
            layer_of(${header} used)
            if(NOT used OR NOT used IN_LIST allowed)
                list(APPEND faults "${file}: ${layer} includes what is above it or beside it: ${line}")
            endif()
            if(layer STREQUAL "game/platform")
                platform_of(${file} own)
                platform_of(${header} named)
                if(named AND NOT named STREQUAL own)
                    list(APPEND faults "${file}: a platform's file includes another platform's, or a shared file one of a platform's: ${line}")
                endif()
            endif()
        elseif(line MATCHES "#[ \t]*include[ \t]*<arith/")
            # arith's headers, as a project that installs it includes them.
            if(NOT arith IN_LIST allowed AND NOT file MATCHES "^arith/")
                list(APPEND faults "${file}: ${layer} includes what is above it or beside it: ${line}")
            endif()
        elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
            # The standard library's headers have plain names: <vector>, not <unistd.h>.
            set(header ${CMAKE_MATCH_1})
            if(NOT header MATCHES "^[a-z_]+$" AND NOT layer IN_LIST system_layers
               AND NOT (test AND header STREQUAL "gtest/gtest.h"))
                list(APPEND faults "${file}: ${layer} includes a header of the system's: ${line}")
            endif()
        endif()
    endforeach()
    if(NOT file IN_LIST platform_tests)
        file(STRINGS ${ROOT}/${file} tests REGEX "${platform_macro}")
        foreach(line IN LISTS tests)
            list(APPEND faults "${file}: a source file tests a platform, where a file of its own should stand: ${line}")
        endforeach()
    endif()
endforeach()
foreach(file IN LISTS platform_tests)
    if(NOT EXISTS ${ROOT}/${file})
        list(APPEND faults "${file}: named as allowed to test a platform, but there is no such file")
    endif()
endforeach()

file(STRINGS ${LINKS} links)
foreach(link IN LISTS links)
    string(REPLACE " " ";" link "${link}")
    list(GET link 0 target)
    list(GET link 1 folder)
    list(GET link 2 dependency)
    list(GET link 3 dependency_folder)
    set(allowed ${folder} ${uses_${folder}})
    if(NOT dependency_folder IN_LIST allowed)
        list(APPEND faults "${target} (${folder}) links ${dependency} (${dependency_folder}), which is above it or beside it")
    endif()
endforeach()

if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "${text}")
endif()
list(LENGTH files file_count)
list(LENGTH links link_count)
message(STATUS "layers kept: ${file_count} files and ${link_count} links checked")
