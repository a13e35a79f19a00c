# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# Cross build for Linux on arm64 with Debian's aarch64 compilers. The build runs the results
# under qemu-user (cmake/emulator.cmake).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(cross_prefix aarch64-linux-gnu)
find_program(CMAKE_C_COMPILER NAMES ${cross_prefix}-gcc ${cross_prefix}-gcc-12 REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${cross_prefix}-g++ ${cross_prefix}-g++-12 REQUIRED)
find_program(CMAKE_STRIP NAMES ${cross_prefix}-strip REQUIRED)

# The cross C library's own tree, and the system's root, where Debian's arm64 packages
# (libncurses-dev:arm64) put their libraries below /usr/lib/${cross_prefix}.
set(CMAKE_FIND_ROOT_PATH /usr/${cross_prefix} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads the arm64 packages' files, not the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${cross_prefix}/pkgconfig:/usr/share/pkgconfig)

