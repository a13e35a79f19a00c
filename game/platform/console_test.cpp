// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/platform/console.h"

#include <gtest/gtest.h>

#include <sstream>

namespace guessinggame {
namespace {

TEST(Console, ClearWritesTheSequenceOnlyToATerminal) {
    struct {
        console (*make)(std::ostream&);
        console::mode mode;
        const char* want;
    } const cases[] = {
        {console::none, console::mode::none, ""},
        {console::ansi, console::mode::ansi, "\x1b[H\x1b[2J"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        out << "before";
        console screen = c.make(out);
        EXPECT_EQ(screen.kind(), c.mode);
        screen.clear();
        screen.clear();
        EXPECT_EQ(out.str(), std::string("before") + c.want + c.want);
    }
}

// The game's console window is its own only when the game is the one process attached to it and
// its standard output is that console, not a pipe or a file.
TEST(Console, OwnWindowOnlyForTheOneProcessWritingToIt) {
    const struct {
        unsigned long attached;
        bool output_is_console;
        bool own;
    } cases[] = {
        {1, true, true},   {0, true, false},  {2, true, false},  {3, true, false},
        {1, false, false}, {0, false, false}, {2, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(console::own_window(c.attached, c.output_is_console), c.own)
            << c.attached << " attached, output is the console: " << c.output_is_console;
    }
}

}  // namespace
}  // namespace guessinggame
