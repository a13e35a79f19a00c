// SPDX-License-Identifier: MIT
#include "game/interrupt.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "game/windows_api.h"

namespace guessinggame {
namespace {

// The console handler's decision, without the handler itself: installing it here would end
// the test program the way it ends the game.
TEST(Interrupt, EveryConsoleEventThatEndsAProgramInterruptsTheGame) {
    EXPECT_FALSE(interrupt::note_console_event(7));  // not a control event
    EXPECT_FALSE(interrupt::pending());
    for (const DWORD event : {CTRL_C_EVENT, CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT})
        EXPECT_TRUE(interrupt::note_console_event(event)) << event;
    EXPECT_TRUE(interrupt::pending());
    EXPECT_EQ(interrupt::wake_fd(), -1);
}

}  // namespace
}  // namespace guessinggame
#endif
