# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# The coverage build (GUESSINGGAME_COVERAGE, clang only): every target instrumented for clang's
# source-based coverage, each process of the suite writing its own profile into
# build/.../profiles, and a last test, coverage_report, that merges them and prints the lines
# and branches of the product code, failing below the floors in floors.txt or when the lines
# that no test reaches differ from those unreached.txt gives a reason for.
option(GUESSINGGAME_COVERAGE "Instrument the build for clang's source-based coverage" OFF)

if(GUESSINGGAME_COVERAGE)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR
            "GUESSINGGAME_COVERAGE needs clang++: the coverage is clang's source-based coverage")
    endif()
    add_compile_options(-fprofile-instr-generate -fcoverage-mapping)
    add_link_options(-fprofile-instr-generate)
    set(GUESSINGGAME_COVERAGE_PROFILES ${PROJECT_BINARY_DIR}/profiles)
endif()

# Adds the report, once every target is defined: the programs whose profiles it reads.
function(guessinggame_coverage_report)
    if(NOT GUESSINGGAME_COVERAGE OR NOT GUESSINGGAME_TESTING)
        return()
    endif()
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    find_program(GUESSINGGAME_LLVM_PROFDATA NAMES llvm-profdata-14 llvm-profdata REQUIRED)
    find_program(GUESSINGGAME_LLVM_COV NAMES llvm-cov-14 llvm-cov REQUIRED)
    # Each build starts the profiles afresh: those of an older build describe other code.
    add_custom_target(guessinggame_coverage_profiles ALL
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${GUESSINGGAME_COVERAGE_PROFILES}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${GUESSINGGAME_COVERAGE_PROFILES}
        VERBATIM)
    # The game and every test program that guessinggame_add_test made.
    get_property(tests GLOBAL PROPERTY GUESSINGGAME_TEST_PROGRAMS)
    set(objects)
    foreach(target IN ITEMS guessinggame ${tests})
        list(APPEND objects --object $<TARGET_FILE:${target}>)
        add_dependencies(guessinggame_coverage_profiles ${target})
    endforeach()
    set(here ${PROJECT_SOURCE_DIR}/cmake/coverage)
    add_test(NAME coverage_report
        COMMAND ${Python3_EXECUTABLE} ${here}/report.py
            --profdata ${GUESSINGGAME_LLVM_PROFDATA} --cov ${GUESSINGGAME_LLVM_COV}
            --profiles ${GUESSINGGAME_COVERAGE_PROFILES} --source-root ${PROJECT_SOURCE_DIR}
            --floors ${here}/floors.txt --unreached ${here}/unreached.txt ${objects})
    set_tests_properties(coverage_report PROPERTIES LABELS coverage_report)
endfunction()
