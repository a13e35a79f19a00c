# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# Builds of one commit give the same bytes wherever and whenever they are made: the clone's
# path is mapped out of debug information, macros and the build ID, and the packages' time
# stamps come from SOURCE_DATE_EPOCH (see cmake/cpack-options.cmake.in).
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=" "-ffile-prefix-map=${PROJECT_BINARY_DIR}/=")
endif()
