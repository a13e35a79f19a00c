// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/platform/console.h"

#include <gtest/gtest.h>

#include <sstream>

namespace guessinggame {
namespace {
// A terminal clears as its terminfo description says, and one the game cannot clear gets
// nothing at all, not even the common escape sequence.
TEST(Console, ATerminalClearsAsItsTypeSays) {
    struct {
        const char* term;
        console::mode mode;
        const char* want;
    } const cases[] = {
        {"xterm", console::mode::terminal, "\x1b[H\x1b[2J"},
        {"linux", console::mode::terminal, "\x1b[H\x1b[J"},
        {"vt100", console::mode::terminal, "\x1b[H\x1b[J"},  // its padding needs a baud rate
        {"dumb", console::mode::none, ""},                   // no clear capability
        {nullptr, console::mode::none, ""},                  // TERM unset
        {"", console::mode::none, ""},
        {"no-such-terminal", console::mode::none, ""},
        {"../xterm", console::mode::none, ""},  // a name, never a path
    };
    for (const auto& c : cases) {
        const char* const shown = c.term != nullptr ? c.term : "(unset)";
        std::ostringstream out;
        console screen = console::terminal(out, c.term);
        EXPECT_EQ(screen.kind(), c.mode) << shown;
        screen.clear();
        screen.clear();
        EXPECT_EQ(out.str(), std::string(c.want) + c.want) << shown;
    }
}

}  // namespace
}  // namespace guessinggame
