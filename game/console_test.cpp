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

}  // namespace
