# SPDX-License-Identifier: MIT
# Cross build for Linux on arm64 with Debian's aarch64 compilers; the results run under
# qemu-user with the cross C library as their root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(cross_prefix aarch64-linux-gnu)
find_program(CMAKE_C_COMPILER NAMES ${cross_prefix}-gcc ${cross_prefix}-gcc-12 REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${cross_prefix}-g++ ${cross_prefix}-g++-12 REQUIRED)
find_program(CMAKE_STRIP NAMES ${cross_prefix}-strip REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${cross_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The Debian architecture of the packages made from this build.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)

# Tests run under qemu-user. The emulator is one script, since not every CMake tool takes an
# emulator with arguments.
find_program(GUESS_QEMU NAMES qemu-aarch64 qemu-aarch64-static)
if(GUESS_QEMU)
    set(qemu_run ${CMAKE_BINARY_DIR}/qemu-run.sh)
    file(WRITE ${qemu_run} "#!/bin/sh\nexec '${GUESS_QEMU}' -L /usr/${cross_prefix} \"$@\"\n")
    file(CHMOD ${qemu_run} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
        WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu_run})
endif()
