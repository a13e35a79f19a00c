# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# GoogleTest: the installed package on the build machine; for a cross build, or one with
# another C++ library than the package was built with (libc++), the sources that Debian's
# googletest package ships, compiled with this build's compiler and flags.
option(GUESSINGGAME_GTEST_FROM_SOURCE "Build GoogleTest from its sources" ${CMAKE_CROSSCOMPILING})
if(GUESSINGGAME_GTEST_FROM_SOURCE)
    set(GUESSINGGAME_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources for cross builds")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(${GUESSINGGAME_GTEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
    find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# A GoogleTest program of ours, the one way each is added:
#   guessinggame_add_test(NAME target SOURCES file... [LIBS library...])
# It links LIBS and gtest_main, builds under our warnings, gives each of its tests to CTest, and
# is one of the programs whose profiles the coverage report reads. A test whose name holds
# FullDevice writes a log to /dev/full, whose lock every such test takes, in any program: CTest
# runs those one at a time (the resource lock dev_full), so that under ctest -j none waits for
# another's lock and says so.
function(guessinggame_add_test)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME" "SOURCES;LIBS")
    if(NOT arg_NAME OR NOT arg_SOURCES OR arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "guessinggame_add_test(NAME target SOURCES file... [LIBS library...])")
    endif()
    add_executable(${arg_NAME} ${arg_SOURCES})
    target_link_libraries(${arg_NAME} PRIVATE ${arg_LIBS} GTest::gtest_main)
    guessinggame_warnings(${arg_NAME})
    gtest_discover_tests(${arg_NAME} DISCOVERY_MODE PRE_TEST TEST_FILTER "-*FullDevice*")
    gtest_discover_tests(${arg_NAME} DISCOVERY_MODE PRE_TEST TEST_FILTER "*FullDevice*"
        PROPERTIES RESOURCE_LOCK dev_full)
    set_property(GLOBAL APPEND PROPERTY GUESSINGGAME_TEST_PROGRAMS ${arg_NAME})
endfunction()
