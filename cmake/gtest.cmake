# SPDX-License-Identifier: MIT
# GoogleTest: the installed package on the build machine; for a cross build, the sources that
# Debian's googletest package ships, compiled for the target.
if(CMAKE_CROSSCOMPILING)
    set(GUESS_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources for cross builds")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(${GUESS_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
    find_package(GTest REQUIRED)
endif()
include(GoogleTest)
