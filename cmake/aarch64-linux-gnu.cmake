# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# Cross build for Linux on arm64 with Debian's aarch64 compilers; the results run under
# qemu-user with the cross C library as their root.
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

# The Debian architecture of the packages made from this build.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)

# Tests run under qemu-user, through the build tree's qemu-run.sh; .ci/check-package plays the
# packaged game with the same script.
include(${CMAKE_CURRENT_LIST_DIR}/emulator.cmake)
find_program(GUESS_QEMU NAMES qemu-aarch64 qemu-aarch64-static)
if(GUESS_QEMU)
    # The cross C library comes first: the system's arm64 one (there for libtinfo) does not
    # match the cross loader, and a program that mixes the two hangs in fork.
    guess_emulator_script(qemu-run.sh
        "exec '${GUESS_QEMU}' -L /usr/${cross_prefix} -E LD_LIBRARY_PATH=/usr/${cross_prefix}/lib")
endif()
