// SPDX-License-Identifier: MIT
#include "game/platform/interrupt.h"

#include "game/platform/windows/interrupt_events.h"

#include <gtest/gtest.h>

namespace guessinggame {
namespace {

// The console handler's decision, without the handler itself: installing it here would end
// the test program the way it ends the game. The reference is the documented event codes of
// SetConsoleCtrlHandler, as numbers: the five that end a console program, and codes around them
// that name no event.
TEST(Interrupt, EveryConsoleEventThatEndsAProgramInterruptsTheGame) {
    for (const unsigned long none_of_them : {3UL, 4UL, 7UL, 0xFFFFFFFFUL})
        EXPECT_FALSE(interrupt::note_console_event(none_of_them)) << none_of_them;
    EXPECT_FALSE(interrupt::pending());
    // Ctrl-C, Ctrl-Break, the console window closed, logoff, shutdown.
    for (const unsigned long event : {0UL, 1UL, 2UL, 5UL, 6UL})
        EXPECT_TRUE(interrupt::note_console_event(event)) << event;
    EXPECT_TRUE(interrupt::pending());
}

}  // namespace
}  // namespace guessinggame
