# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# Configures this tree in scratch folders and reads the game's compile and link commands: with
# no flags of the build's own, each gets the hardening once, -D_FORTIFY_SOURCE=2 among it; with a
# distribution's own choices (-D_FORTIFY_SOURCE=3, -fstack-protector-all, -Wl,-z,relro), each
# keeps them and gets no second choice of the same; with a compiler that defines
# _FORTIFY_SOURCE by itself, as some distributions' do, none is added.
# -DSOURCE_DIR= this repository -DWORK_DIR= a scratch folder -DCXX= the compiler
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/compile-commands.cmake)
file(REMOVE_RECURSE ${WORK_DIR})

# Configures SOURCE_DIR in WORK_DIR/name with the compiler and flags given; sets `compile` to
# the compile commands of the game's sources, a list, and `link` to the game's link flags.
function(configure name cxx cxx_flags link_flags)
    set(build ${WORK_DIR}/${name})
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G Ninja
            -DCMAKE_CXX_COMPILER=${cxx} -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
            -DGUESSINGGAME_BUILD_TESTS=OFF -DGUESSINGGAME_HARDENING=ON
            "-DCMAKE_CXX_FLAGS=${cxx_flags}" "-DCMAKE_EXE_LINKER_FLAGS=${link_flags}"
        OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${name}: the tree does not configure:\n${out}")
    endif()
    guessinggame_compile_commands(${build} "/game/" game)
    if(NOT game)
        message(FATAL_ERROR "${name}: no compile command for the game's sources")
    endif()
    file(STRINGS ${build}/build.ninja lines)
    set(in_game_link FALSE)
    set(flags "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^build game/app/guessinggame: ")
            set(in_game_link TRUE)
        elseif(in_game_link AND line MATCHES "^  LINK_FLAGS = (.*)$")
            set(flags "${CMAKE_MATCH_1}")
            break()
        endif()
    endforeach()
    set(compile "${game}" PARENT_SCOPE)
    set(link "${flags}" PARENT_SCOPE)
endfunction()

# Fails unless every command in `commands` has exactly `times` arguments that match `regex`.
function(expect name commands regex times)
    foreach(command IN LISTS commands)
        separate_arguments(arguments UNIX_COMMAND "${command}")
        list(FILTER arguments INCLUDE REGEX "${regex}")
        list(LENGTH arguments n)
        if(NOT n EQUAL times)
            message(FATAL_ERROR "${name}: ${n} arguments, not ${times}, match '${regex}' in:\n${command}")
        endif()
    endforeach()
endfunction()

configure(own ${CXX} "" "")
expect(own "${compile}" "^-[DU]_FORTIFY_SOURCE" 1)
expect(own "${compile}" "^-D_FORTIFY_SOURCE=2$" 1)
expect(own "${compile}" "^-f(no-)?stack-protector" 1)
expect(own "${compile}" "^-fstack-protector-strong$" 1)
expect(own "${link}" "-z,relro" 1)
expect(own "${link}" "-z,now" 1)

configure(given ${CXX} "-D_FORTIFY_SOURCE=3 -fstack-protector-all" "-Wl,-z,relro")
expect(given "${compile}" "^-[DU]_FORTIFY_SOURCE" 1)
expect(given "${compile}" "^-D_FORTIFY_SOURCE=3$" 1)
expect(given "${compile}" "^-f(no-)?stack-protector" 1)
expect(given "${compile}" "^-fstack-protector-all$" 1)
expect(given "${link}" "-z,relro" 1)
expect(given "${link}" "-z,now" 1)

set(fortifying ${WORK_DIR}/fortifying-c++)
file(WRITE ${fortifying} "#!/bin/sh\nexec '${CXX}' -D_FORTIFY_SOURCE=3 \"$@\"\n")
file(CHMOD ${fortifying} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
configure(predefined ${fortifying} "" "")
expect(predefined "${compile}" "^-[DU]_FORTIFY_SOURCE" 0)
expect(predefined "${compile}" "^-fstack-protector-strong$" 1)
