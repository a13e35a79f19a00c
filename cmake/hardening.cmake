# SPDX-License-Identifier: MIT
# The hardening that Debian's own packages are built with, for every target of ours on Linux:
# stack protector, fortified calls, stack clash protection, control-flow protection where the
# target has it, position-independent executables and read-only relocations bound at start.
# The sanitizer and fuzzing builds turn it off (GUESS_HARDENING=OFF), as their runtimes clash
# with parts of it.
option(GUESS_HARDENING "Build with the distribution's hardening flags" ON)

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

function(guess_add_flag_if_supported flag)
    string(MAKE_C_IDENTIFIER "GUESS_HAS${flag}" var)
    check_cxx_compiler_flag(${flag} ${var})
    if(${var})
        add_compile_options(${flag})
    endif()
endfunction()

if(GUESS_HARDENING AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    guess_add_flag_if_supported(-fstack-protector-strong)
    guess_add_flag_if_supported(-fstack-clash-protection)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
        guess_add_flag_if_supported(-fcf-protection)
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
        guess_add_flag_if_supported(-mbranch-protection=standard)
    endif()
    # Fortified calls need the optimiser; an unoptimised build would only be warned.
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    add_link_options(-Wl,-z,relro,-z,now)
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
