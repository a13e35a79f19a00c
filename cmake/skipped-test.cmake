# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# A test that this build cannot run, registered all the same, so that CTest counts it among the
# skipped and its output says why, where it would otherwise be missing unannounced:
#   guessinggame_skipped_test(name "the reason")
function(guessinggame_skipped_test name reason)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "${name} skipped: ${reason}")
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION " skipped: ")
    message(STATUS "The test ${name} is skipped: ${reason}")
endfunction()
