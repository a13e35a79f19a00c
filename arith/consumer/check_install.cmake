# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# Installs this build's arith component into a fresh prefix, checks that each file it should
# hold is there and listed in the install manifest, moves the prefix elsewhere, then builds and
# runs an outside project against it there: through the CMake package and, where pkg-config is
# there, through arith.pc. Both find arith from where it now lies.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
# The install writes its list into the build tree, where a user's own install of arith keeps its
# list for the undo: that list is put back as it was, or taken away if there was none.
set(list ${BUILD_DIR}/install_manifest_arith.txt)
file(MAKE_DIRECTORY ${WORK_DIR})
if(EXISTS ${list})
    file(COPY_FILE ${list} ${WORK_DIR}/users_manifest.txt)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/installed --component arith
    RESULT_VARIABLE rc)
if(EXISTS ${list})
    file(RENAME ${list} ${WORK_DIR}/install_manifest_arith.txt)
endif()
if(EXISTS ${WORK_DIR}/users_manifest.txt)
    file(RENAME ${WORK_DIR}/users_manifest.txt ${list})
endif()
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
file(STRINGS ${WORK_DIR}/install_manifest_arith.txt manifest)
foreach(f include/arith/arith.h include/arith/version.h
          share/cmake/arith/arithConfig.cmake share/cmake/arith/arithConfigVersion.cmake
          share/cmake/arith/arithTargets.cmake share/pkgconfig/arith.pc)
    if(NOT EXISTS ${WORK_DIR}/installed/${f})
        message(FATAL_ERROR "not installed: ${f}")
    endif()
    if(NOT "${WORK_DIR}/installed/${f}" IN_LIST manifest)
        message(FATAL_ERROR "installed but not in install_manifest_arith.txt: ${f}")
    endif()
endforeach()

set(prefix ${WORK_DIR}/moved)
file(RENAME ${WORK_DIR}/installed ${prefix})
execute_process(COMMAND ${CTEST} --build-and-test ${CONSUMER_DIR} ${WORK_DIR}/build
        --build-generator Ninja
        --build-options -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX}
        --test-command ${WORK_DIR}/build/consumer
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the outside project did not build or run against the installed package: ${rc}")
endif()

find_program(ARITH_PKG_CONFIG pkg-config)
if(ARITH_PKG_CONFIG)
    set(ENV{PKG_CONFIG_PATH} ${prefix}/share/pkgconfig)
    execute_process(COMMAND ${ARITH_PKG_CONFIG} --cflags arith
        OUTPUT_VARIABLE cflags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "pkg-config does not know the installed arith")
    endif()
    # The one folder it names is the moved prefix's include folder.
    if(NOT cflags MATCHES "^-I([^ ]+)$")
        message(FATAL_ERROR "pkg-config --cflags arith should name one include folder: ${cflags}")
    endif()
    file(REAL_PATH ${CMAKE_MATCH_1} include_dir)
    file(REAL_PATH ${prefix}/include want)
    if(NOT include_dir STREQUAL want)
        message(FATAL_ERROR "pkg-config --cflags arith names ${CMAKE_MATCH_1}, not ${want}")
    endif()
    separate_arguments(cflags UNIX_COMMAND "${cflags}")
    execute_process(COMMAND ${CXX} -std=c++20 ${cflags} -o ${WORK_DIR}/consumer-pc ${CONSUMER_DIR}/consumer.cpp
        RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "pkg-config --cflags arith does not build the outside program")
    endif()
    execute_process(COMMAND ${WORK_DIR}/consumer-pc RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "the outside program built through pkg-config fails: ${rc}")
    endif()
endif()
