# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# Plays one end-to-end case: EXE (under EMULATOR, if set) is run RUNS times in WORK_DIR with
# CASE_DIR/input.txt piped in; every run's output must equal CASE_DIR/stdout.txt and the final
# guess.txt CASE_DIR/guess.txt, and standard error must be empty (one line saying why, when the
# log is blocked). The texts write the k-th winning number as @DRAWk@, which is
# PLATFORM's own from draws.txt beside this script, and the screens that never change as
# @BANNER@ and @RULES@: the texts of banner.txt and rules.txt in SCREENS_DIR, byte for byte;
# @FAREWELL:<balance>@ is farewell.txt there, the balance in the place of its @BALANCE@.
# On Windows lines end in CR LF.
# ARGS (joined by |) are the program's arguments, and COLUMNS, when set, the width of the
# terminal it plays at, as the variable of that name tells it.
# GUESS_E2E_EXE, when set in the environment, names another build of the game to play the case
# with: one unpacked from a package.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
string(REPLACE "|" ";" ARGS "${ARGS}")
if(COLUMNS)
    set(ENV{COLUMNS} ${COLUMNS})
endif()
if(DEFINED ENV{GUESS_E2E_EXE})
    set(EXE "$ENV{GUESS_E2E_EXE}")
endif()

file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/draws.txt draw_lines REGEX "^${PLATFORM} ")
if(NOT draw_lines)
    message(FATAL_ERROR "draws.txt has no line for ${PLATFORM}")
endif()
string(REPLACE " " ";" draws "${draw_lines}")
list(POP_FRONT draws)

file(READ ${SCREENS_DIR}/banner.txt banner_screen)
file(READ ${SCREENS_DIR}/rules.txt rules_screen)
file(READ ${SCREENS_DIR}/farewell.txt farewell_screen)
# The farewell as a regular expression's replacement: a backreference for the balance, every
# backslash of its own doubled.
string(REPLACE "\\" "\\\\" farewell_screen "${farewell_screen}")
string(REPLACE "@BALANCE@" "\\1" farewell_screen "${farewell_screen}")

# The text of a case's file, with the fixed screens and this platform's draws.
function(case_text file out)
    file(READ ${file} text)
    string(REPLACE "@BANNER@" "${banner_screen}" text "${text}")
    string(REPLACE "@RULES@" "${rules_screen}" text "${text}")
    string(REGEX REPLACE "@FAREWELL:([^@\n]*)@" "${farewell_screen}" text "${text}")
    set(k 0)
    foreach(draw IN LISTS draws)
        math(EXPR k "${k} + 1")
        string(REPLACE "@DRAW${k}@" "${draw}" text "${text}")
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Fails unless the file `actual` holds exactly the text of `expected`.
function(expect_same expected actual what)
    case_text(${expected} want)
    if(PLATFORM STREQUAL "windows")
        string(REPLACE "\n" "\r\n" want "${want}")
    endif()
    get_filename_component(base ${actual} NAME)
    set(want_file ${WORK_DIR}/${base}.expected)
    file(WRITE ${want_file} "${want}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${want_file} ${actual} RESULT_VARIABLE differ)
    if(differ)
        find_program(GUESSINGGAME_DIFF diff)
        if(GUESSINGGAME_DIFF)
            execute_process(COMMAND ${GUESSINGGAME_DIFF} -u ${want_file} ${actual})
        endif()
        message(FATAL_ERROR "${what} differs from ${expected}")
    endif()
endfunction()

# The game runs in GAME_DIR, which holds nothing but its guess.txt; the outputs lie beside it.
set(GAME_DIR ${WORK_DIR}/cwd)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${GAME_DIR})
if(LOG_BLOCKED)
    # A folder where the log should be: the game cannot open guess.txt and must not mind.
    file(MAKE_DIRECTORY ${GAME_DIR}/guess.txt)
elseif(EXISTS ${CASE_DIR}/guess.before.txt)
    # A log left by earlier games, with the platform's line endings.
    file(READ ${CASE_DIR}/guess.before.txt before)
    if(PLATFORM STREQUAL "windows")
        string(REPLACE "\n" "\r\n" before "${before}")
    endif()
    file(WRITE ${GAME_DIR}/guess.txt "${before}")
endif()

set(input ${WORK_DIR}/input.txt)
case_text(${CASE_DIR}/input.txt input_text)
file(WRITE ${input} "${input_text}")
set(stdout ${CASE_DIR}/stdout.txt)
foreach(run RANGE 1 ${RUNS})
    execute_process(COMMAND ${EMULATOR} ${EXE} ${ARGS}
        WORKING_DIRECTORY ${GAME_DIR}
        INPUT_FILE ${input}
        OUTPUT_FILE ${WORK_DIR}/stdout-run${run}.txt
        ERROR_VARIABLE errors
        RESULT_VARIABLE rc)
    if(NOT rc STREQUAL "0")
        message(FATAL_ERROR "run ${run} exited with ${rc}")
    endif()
    # Standard error is empty, but for the one line that says the log cannot be written.
    string(REPLACE "\r\n" "\n" errors "${errors}")
    if(LOG_BLOCKED)
        if(NOT errors MATCHES "^guessinggame: guess\\.txt: [^\n]+; this game is not recorded\n$")
            message(FATAL_ERROR "run ${run} did not say once that guess.txt cannot be opened: '${errors}'")
        endif()
    elseif(NOT errors STREQUAL "")
        message(FATAL_ERROR "run ${run} wrote to standard error: '${errors}'")
    endif()
    expect_same(${stdout} ${WORK_DIR}/stdout-run${run}.txt "the output of run ${run}")
endforeach()

if(LOG_BLOCKED)
    if(NOT IS_DIRECTORY ${GAME_DIR}/guess.txt)
        message(FATAL_ERROR "guess.txt was replaced")
    endif()
else()
    expect_same(${CASE_DIR}/guess.txt ${GAME_DIR}/guess.txt "guess.txt")
endif()
