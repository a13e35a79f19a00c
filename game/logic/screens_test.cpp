// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/screens.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/testing/fixed_screens.h"

namespace guessinggame {
namespace {

// Counts of zero and below must both give the bare line feed, so -5 is tried beside 0: a loop that
// stopped only on reaching zero would run on past it.
TEST(Lines, WritesTheCharacterCountTimesThenALineFeed) {
    struct {
        int count;
        char ch;
        std::string want;
    } const cases[] = {
        {120, '*', std::string(120, '*') + "\n"},
        {1, '$', "$\n"},
        {300, '%', std::string(300, '%') + "\n"},  // longer than one written block
        {0, '#', "\n"},
        {-5, '#', "\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        lines(out, c.count, c.ch);
        EXPECT_EQ(out.str(), c.want) << c.count << " x " << c.ch;
    }
}

// The fixed screens are the text the player sees, written once in game/testing/screens/.
TEST(Screens, BannerIsTheTitleBetweenDoubleRules) {
    std::ostringstream out;
    banner(out);
    EXPECT_EQ(out.str(), banner_screen());
}

TEST(Screens, RulesClearTheConsoleFirst) {
    std::ostringstream out;
    int clears = 0;
    // The mark goes into the same stream as the screen, so the comparison below checks the order
    // too: text written before the clear would stand ahead of "[clear]".
    rules(out, [&] {
        ++clears;
        out << "[clear]";
    });
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(out.str(), "[clear]" + rules_screen());
}

TEST(Screens, FarewellShowsTheBalanceBetweenDollarRules) {
    struct {
        double balance;
        // These follow a stream's default six significant digits: 600 gets no trailing zeros,
        // while 1e6 would need seven digits and turns to 1e+06.
        const char* shown;
    } const cases[] = {{600, "600"}, {0, "0"}, {2.5, "2.5"}, {1e6, "1e+06"}, {-5, "-5"}};
    for (const auto& c : cases) {
        std::ostringstream out;
        farewell(out, c.balance);
        EXPECT_EQ(out.str(), farewell_screen(c.shown));
    }
}

}  // namespace
}  // namespace guessinggame
