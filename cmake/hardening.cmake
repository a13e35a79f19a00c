# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# The hardening that Debian's own packages are built with, for every target of ours on Linux:
# stack protector, fortified calls, stack clash protection, control-flow protection where the
# target has it, position-independent executables and read-only relocations bound at start.
# Each is added only where the build does not already choose it: a distribution that builds
# this tree with its flags (CMAKE_CXX_FLAGS and the build type's, CMAKE_EXE_LINKER_FLAGS, or
# CMAKE_POSITION_INDEPENDENT_CODE) keeps them as they are. The sanitizer and fuzzing builds
# turn it off (GUESS_HARDENING=OFF), as their runtimes clash with parts of it. A parent project
# that builds the game gets none of it unless it asks: its own flags are its choice.
option(GUESS_HARDENING "Build with the distribution's hardening flags" ${PROJECT_IS_TOP_LEVEL})

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

# The build's own compile flags, as a list of options, and its link flags.
set(guess_given_compile "${CMAKE_CXX_FLAGS}")
set(guess_given_link "${CMAKE_EXE_LINKER_FLAGS}")
if(CMAKE_BUILD_TYPE)
    string(TOUPPER ${CMAKE_BUILD_TYPE} guess_config)
    string(APPEND guess_given_compile " ${CMAKE_CXX_FLAGS_${guess_config}}")
    string(APPEND guess_given_link " ${CMAKE_EXE_LINKER_FLAGS_${guess_config}}")
endif()
separate_arguments(guess_given_compile UNIX_COMMAND "${guess_given_compile}")

# True in `out` when one of the build's own compile options matches the regular expression.
function(guess_given regex out)
    set(${out} FALSE PARENT_SCOPE)
    foreach(option IN LISTS guess_given_compile)
        if(option MATCHES "${regex}")
            set(${out} TRUE PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

# True in `out` when the compiler, with the build's flags, defines `macro` by itself.
function(guess_predefined macro out)
    set(CMAKE_TRY_COMPILE_CONFIGURATION ${CMAKE_BUILD_TYPE})
    try_compile(defined SOURCE_FROM_CONTENT predefined.cpp
        "#ifndef ${macro}\n#error ${macro} is not defined\n#endif\nint main() { return 0; }\n"
        NO_CACHE)
    set(${out} ${defined} PARENT_SCOPE)
endfunction()

# Adds `flag` where the compiler takes it, unless the build's own flags have an option that
# matches `choice` (the flag, its negation or another level of it).
function(guess_harden choice flag)
    guess_given("^${choice}" given)
    if(NOT given)
        string(MAKE_C_IDENTIFIER "GUESS_HAS${flag}" var)
        check_cxx_compiler_flag(${flag} ${var})
        if(${var})
            add_compile_options(${flag})
        endif()
    endif()
endfunction()

if(GUESS_HARDENING AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    guess_harden("-f(no-)?stack-protector" -fstack-protector-strong)
    guess_harden("-f(no-)?stack-clash-protection" -fstack-clash-protection)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
        guess_harden("-f(no-)?cf-protection" -fcf-protection)
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
        guess_harden("-mbranch-protection=" -mbranch-protection=standard)
    endif()

    # _FORTIFY_SOURCE stays as the build's flags give it, or as the compiler defines it by itself
    # (some distributions' compilers do, when optimising). Without either, an optimised build
    # gets level 2: fortified calls need the optimiser, an unoptimised build would only be warned.
    guess_given("^-[DU]_FORTIFY_SOURCE(=|$)" fortify_given)
    if(NOT fortify_given)
        guess_predefined(_FORTIFY_SOURCE fortify_given)
    endif()
    if(NOT fortify_given)
        add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
    endif()

    if(NOT guess_given_link MATCHES "-z[, ]?(no)?relro")
        add_link_options(-Wl,-z,relro)
    endif()
    if(NOT guess_given_link MATCHES "-z[, ]?(now|lazy)")
        add_link_options(-Wl,-z,now)
    endif()
    if(NOT DEFINED CMAKE_POSITION_INDEPENDENT_CODE)
        check_pie_supported(LANGUAGES CXX)
        set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    endif()
endif()

# A build with a distribution's own choices keeps them (see check-hardening.cmake).
if(GUESS_TESTING AND NOT CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    add_test(NAME hardening_keeps_given_flags
        COMMAND ${CMAKE_COMMAND}
            -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DWORK_DIR=${PROJECT_BINARY_DIR}/hardening
            -DCXX=${CMAKE_CXX_COMPILER}
            -P ${CMAKE_CURRENT_LIST_DIR}/check-hardening.cmake)
endif()
