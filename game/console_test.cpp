// SPDX-License-Identifier: MIT
#include "console.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(Console, ClearWritesTheSequenceOnlyToATerminal) {
    struct {
        console::mode mode;
        const char* want;
    } const cases[] = {
        {console::mode::none, ""},
        {console::mode::ansi, "\x1b[H\x1b[2J"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        out << "before";
        console screen(out, c.mode);
        screen.clear();
        screen.clear();
        EXPECT_EQ(out.str(), std::string("before") + c.want + c.want);
    }
}

// Only a console that no other process shares was opened for the game alone.
TEST(Console, OnlyAConsoleOfItsOwnIsTheGamesWindow) {
    static_assert(!console::own_window(0UL));  // no console at all
    static_assert(console::own_window(1UL));   // the game alone: started from Explorer
    static_assert(!console::own_window(2UL));  // a shell, a script or a parent shares it
#ifndef _WIN32
    EXPECT_FALSE(console::own_window());
#endif
}

}  // namespace
