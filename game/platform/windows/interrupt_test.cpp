// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/platform/interrupt.h"

#include "game/platform/windows/interrupt_events.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace guessinggame {
namespace {

// Notes every event, checking each decision, and exits with whether all held; the checks that
// failed are told on standard error, which the death test shows. An interruption once noted
// stays for the life of the process, as it does in the game's.
[[noreturn]] void note_each_event_then_exit() {
    testing::TestPartResultArray failures;
    {
        const testing::ScopedFakeTestPartResultReporter reporter(&failures);
        for (const unsigned long none_of_them : {3UL, 4UL, 7UL, 0xFFFFFFFFUL})
            EXPECT_FALSE(interrupt::note_console_event(none_of_them)) << none_of_them;
        EXPECT_FALSE(interrupt::pending());
        // Ctrl-C, Ctrl-Break, the console window closed, logoff, shutdown.
        for (const unsigned long event : {0UL, 1UL, 2UL, 5UL, 6UL})
            EXPECT_TRUE(interrupt::note_console_event(event)) << event;
        EXPECT_TRUE(interrupt::pending());
    }
    for (int i = 0; i < failures.size(); ++i) std::cerr << failures.GetTestPartResult(i) << "\n";
    std::cerr << std::flush;
    std::exit(failures.size() == 0 ? EXIT_SUCCESS : EXIT_FAILURE);
}

// The console handler's decision, without the handler itself: installing it here would end
// the test program the way it ends the game. The reference is the documented event codes of
// SetConsoleCtrlHandler, as numbers: the five that end a console program, and codes around them
// that name no event. The events are noted in a child process, so that no later test of this
// program finds an interruption pending.
TEST(InterruptDeathTest, EveryConsoleEventThatEndsAProgramInterruptsTheGame) {
    EXPECT_EXIT(note_each_event_then_exit(), testing::ExitedWithCode(EXIT_SUCCESS), "");
    EXPECT_FALSE(interrupt::pending()) << "the test's own process noted an interruption";
}

}  // namespace
}  // namespace guessinggame
