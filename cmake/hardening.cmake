# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# The hardening of Debian's own packages, for every target of ours on Linux when
# GUESSINGGAME_HARDENING is on: stack protector, stack clash protection, control-flow protection
# where the target has it, fortified calls, position-independent executables and read-only
# relocations bound at start.
# Each is added only where the build does not already choose it: a distribution that builds
# this tree with its flags (CMAKE_CXX_FLAGS and the build type's, CMAKE_EXE_LINKER_FLAGS, a
# compiler that defines _FORTIFY_SOURCE by itself, or CMAKE_POSITION_INDEPENDENT_CODE) keeps
# them as they are. The flags are this directory's: a parent project's targets get none.

# A test that each holds (check-hardening.cmake).
if(GUESSINGGAME_TESTING AND NOT CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    add_test(NAME hardening_keeps_given_flags
        COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DWORK_DIR=${PROJECT_BINARY_DIR}/hardening -DCXX=${CMAKE_CXX_COMPILER}
            -P ${CMAKE_CURRENT_LIST_DIR}/check-hardening.cmake)
endif()

# True in `out` when one of the build's own compile options (`given`) matches `choice`: a flag,
# its negation or another level of it.
function(guessinggame_given choice out)
    set(${out} FALSE PARENT_SCOPE)
    foreach(option IN LISTS given)
        if(option MATCHES "^${choice}")
            set(${out} TRUE PARENT_SCOPE)
        endif()
    endforeach()
endfunction()

# Adds `flag` where the compiler takes it, unless the build's own options make the `choice`.
include(CheckCXXCompilerFlag)
function(guessinggame_harden choice flag)
    guessinggame_given("${choice}" chosen)
    string(MAKE_C_IDENTIFIER "GUESSINGGAME_HAS${flag}" takes)
    if(NOT chosen)
        check_cxx_compiler_flag(${flag} ${takes})
        if(${takes})
            add_compile_options(${flag})
        endif()
    endif()
endfunction()

if(GUESSINGGAME_HARDENING AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    block(PROPAGATE CMAKE_POSITION_INDEPENDENT_CODE)
        # The build's own compile options, and its link flags.
        string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
        separate_arguments(given UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
        set(given_link "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${config}}")

        guessinggame_harden("-f(no-)?stack-protector" -fstack-protector-strong)
        guessinggame_harden("-f(no-)?stack-clash-protection" -fstack-clash-protection)
        if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
            guessinggame_harden("-f(no-)?cf-protection" -fcf-protection)
        elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
            guessinggame_harden("-mbranch-protection=" -mbranch-protection=standard)
        endif()

        # _FORTIFY_SOURCE as the build's flags give it, else as the compiler defines it by itself
        # (some distributions' compilers do, when optimising), else level 2 for an optimised
        # build: fortified calls need the optimiser.
        set(CMAKE_TRY_COMPILE_CONFIGURATION ${CMAKE_BUILD_TYPE})
        guessinggame_given("-[DU]_FORTIFY_SOURCE(=|$)" fortified)
        if(NOT fortified)
            try_compile(fortified SOURCE_FROM_CONTENT fortified.cpp
                "#ifndef _FORTIFY_SOURCE\n#error not fortified\n#endif\nint main() { return 0; }\n"
                NO_CACHE)
        endif()
        if(NOT fortified)
            add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
        endif()

        if(NOT given_link MATCHES "-z[, ]?(no)?relro")
            add_link_options(-Wl,-z,relro)
        endif()
        if(NOT given_link MATCHES "-z[, ]?(now|lazy)")
            add_link_options(-Wl,-z,now)
        endif()
        if(NOT DEFINED CMAKE_POSITION_INDEPENDENT_CODE)
            include(CheckPIESupported)
            check_pie_supported(LANGUAGES CXX)
            set(CMAKE_POSITION_INDEPENDENT_CODE ON)
        endif()
    endblock()
endif()
