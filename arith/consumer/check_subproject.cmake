# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# Builds the outside project of subproject/ against this repository, taken by add_subdirectory
# and by FetchContent from a clone, with GoogleTest out of reach, and checks that it gets
# arith::arith alone: its includes reach arith's header folder and nothing else of this tree,
# as system headers, its one test runs and passes, there is no CPack setup, and its install
# holds no game. Taken by add_subdirectory once more with GUESSINGGAME_BUILD_GAME=ON, at the
# compiler's own C++ standard, it builds the game as well; GUESSINGGAME_INSTALL is still off, so its
# install still holds no game and no manual page. The subproject itself checks that every
# target and cache entry the repository brings in carries the repository's own names.
# -DSOURCE_DIR= this repository -DWORK_DIR= a scratch folder -DCTEST= ctest -DGIT= git
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/compile-commands.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
# FetchContent takes a clone of what is committed.
execute_process(COMMAND ${GIT} clone --quiet ${SOURCE_DIR} ${WORK_DIR}/clone RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "git clone failed: ${rc}")
endif()

foreach(how subdirectory fetch game)
    set(source ${SOURCE_DIR})
    set(options -DCONSUMER_HOW=subdirectory)
    if(how STREQUAL "fetch")
        set(source ${WORK_DIR}/clone)
        set(options -DCONSUMER_HOW=fetch)
    elseif(how STREQUAL "game")
        list(APPEND options -DGUESSINGGAME_BUILD_GAME=ON)
    endif()
    set(build ${WORK_DIR}/${how})
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/subproject -B ${build} -G Ninja
            ${options} -DCONSUMER_SOURCE=${source} -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
            -DCMAKE_INSTALL_PREFIX=${build}/prefix -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
        OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${how}: the outside project does not configure:\n${out}")
    endif()
    # The outside program is compiled with arith's include folder alone, as a system folder: the
    # repository's root, where "game/logic/format.h" would be found, is not among them.
    guessinggame_compile_commands(${build} "/consumer\\.cpp$" command)
    string(REGEX MATCHALL "(-I|-isystem )[^ ]+" includes "${command}")
    if(NOT includes)
        message(FATAL_ERROR "${how}: the outside program is compiled with no include folder of arith's")
    endif()
    foreach(include IN LISTS includes)
        if(NOT include MATCHES "^-isystem [^ ]*/arith/include$")
            message(FATAL_ERROR "${how}: the outside program gets an include folder that is not arith's own, "
                "or not as a system folder: ${include}")
        endif()
    endforeach()
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${how}: the outside project does not build:\n${out}")
    endif()
    if(how STREQUAL "game" AND NOT EXISTS ${build}/guessinggame/game/app/guessinggame${CMAKE_EXECUTABLE_SUFFIX})
        message(FATAL_ERROR "${how}: the outside project asked for the game but did not build it")
    endif()
    execute_process(COMMAND ${CTEST} --test-dir ${build} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT out MATCHES "100% tests passed, 0 tests failed out of 1\n")
        message(FATAL_ERROR "${how}: the outside project should run its one test alone:\n${out}")
    endif()
    if(EXISTS ${build}/CPackConfig.cmake OR EXISTS ${build}/guessinggame/CPackConfig.cmake)
        message(FATAL_ERROR "${how}: the outside project got a CPack setup")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${build} OUTPUT_VARIABLE out ERROR_VARIABLE out
        RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${how}: the outside project does not install:\n${out}")
    endif()
    file(GLOB_RECURSE installed RELATIVE ${build}/prefix ${build}/prefix/*)
    if(NOT installed STREQUAL "bin/outside")
        message(FATAL_ERROR "${how}: the outside project should install its program alone, not: ${installed}")
    endif()
endforeach()
