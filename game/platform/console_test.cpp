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
        // A console can be neither copied nor moved, so this relies on the returned value being
        // built directly in screen.
        console screen = c.make(out);
        EXPECT_EQ(screen.kind(), c.mode);
        screen.clear();
        // The second clear shows that each call writes the sequence again, after the text already
        // there, and that none stays silent.
        screen.clear();
        EXPECT_EQ(out.str(), std::string("before") + c.want + c.want);
    }
}

}  // namespace
}  // namespace guessinggame
