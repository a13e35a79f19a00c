// SPDX-License-Identifier: MIT
#include "game/platform/console.h"

#include <gtest/gtest.h>

#include <sstream>

namespace guessinggame {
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

#ifndef _WIN32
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
#endif

}  // namespace
}  // namespace guessinggame
