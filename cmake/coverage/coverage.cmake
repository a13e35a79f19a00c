# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# The coverage build (GUESS_COVERAGE, clang only): every target instrumented for clang's
# source-based coverage, each process of the suite writing its own profile into
# build/.../profiles, and a last test, coverage_report, that merges them and prints the lines
# and branches of the product code, failing below the floors in floors.txt or when the lines
# that no test reaches differ from those unreached.txt gives a reason for.
option(GUESS_COVERAGE "Instrument the build for clang's source-based coverage" OFF)

if(GUESS_COVERAGE)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "GUESS_COVERAGE needs clang++: the coverage is clang's source-based coverage")
    endif()
    add_compile_options(-fprofile-instr-generate -fcoverage-mapping)
    add_link_options(-fprofile-instr-generate)
    set(GUESS_COVERAGE_PROFILES ${PROJECT_BINARY_DIR}/profiles)
endif()

# Adds the report, once every target is defined: the programs whose profiles it reads.
function(guess_coverage_report)
    if(NOT GUESS_COVERAGE OR NOT GUESS_TESTING)
        return()
    endif()
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    find_program(GUESS_LLVM_PROFDATA NAMES llvm-profdata-14 llvm-profdata REQUIRED)
    find_program(GUESS_LLVM_COV NAMES llvm-cov-14 llvm-cov REQUIRED)
    # Each build starts the profiles afresh: those of an older build describe other code.
    add_custom_target(coverage_profiles_cleared ALL
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${GUESS_COVERAGE_PROFILES}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${GUESS_COVERAGE_PROFILES}
        # Some tests run the game as another user: it writes its profile here too.
        COMMAND chmod 1777 ${GUESS_COVERAGE_PROFILES}
        VERBATIM)
    set(objects)
    foreach(target IN ITEMS guessinggame game_logic_test game_platform_test game_app_test game_check_test
                            guessinggame_test arith_test)
        if(TARGET ${target})
            list(APPEND objects --object $<TARGET_FILE:${target}>)
            add_dependencies(coverage_profiles_cleared ${target})
        endif()
    endforeach()
    set(here ${PROJECT_SOURCE_DIR}/cmake/coverage)
    add_test(NAME coverage_report
        COMMAND ${Python3_EXECUTABLE} ${here}/report.py
            --profdata ${GUESS_LLVM_PROFDATA} --cov ${GUESS_LLVM_COV}
            --profiles ${GUESS_COVERAGE_PROFILES} --source-root ${PROJECT_SOURCE_DIR}
            --floors ${here}/floors.txt --unreached ${here}/unreached.txt ${objects})
    set_tests_properties(coverage_report PROPERTIES LABELS coverage_report)
endfunction()
