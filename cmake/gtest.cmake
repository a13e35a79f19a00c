# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# GoogleTest: the installed package on the build machine; for a cross build, or one with
# another C++ library than the package was built with (libc++), the sources that Debian's
# googletest package ships, compiled with this build's compiler and flags.
option(GUESS_GTEST_FROM_SOURCE "Build GoogleTest from its sources" ${CMAKE_CROSSCOMPILING})
if(GUESS_GTEST_FROM_SOURCE)
    set(GUESS_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources for cross builds")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(${GUESS_GTEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
    find_package(GTest REQUIRED)
endif()
include(GoogleTest)
