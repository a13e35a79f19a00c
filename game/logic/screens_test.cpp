// SPDX-License-Identifier: MIT
#include "game/logic/screens.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace guessinggame {
namespace {

const std::string stars80(80, '*');

const std::string rules_text = "\n\n" + stars80 + "\n\t\tRULES OF THE GAME\n" + stars80 +
                               "\n\t-> Game is solely for adults\n"
                               "\t-> You can't quit the game after betting the money\n"
                               "\t-> Select a number between 1 to 20\n"
                               "\t-> If you win you will get 10 times of money you bet\n"
                               "\t-> If you bet on wrong number you will lose your betting money\n\n" +
                               stars80 + "\n";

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

TEST(Screens, BannerIsTheTitleBetweenDoubleRules) {
    std::ostringstream out;
    banner(out);
    const std::string stars(120, '*');
    const std::string pct(120, '%');
    EXPECT_EQ(out.str(),
              stars + "\n" + pct + "\n\n\n\t\t\t\t\t  $$ GUESSING GAME $$\n\n\n\n" + pct + "\n" + stars + "\n");
}

TEST(Screens, RulesClearTheConsoleFirst) {
    std::ostringstream out;
    int clears = 0;
    rules(out, [&] {
        ++clears;
        out << "[clear]";
    });
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(out.str(), "[clear]" + rules_text);
}

// The farewell for a balance shown as `shown`.
std::string framed(const std::string& shown) {
    const std::string dollars(70, '$');
    return "\n\n\n" + dollars + "\n\n\nZORVA guessinggame wishes you good luck. Your balance money is RS. " + shown +
           "\n\n" + dollars + "\n";
}

TEST(Screens, FarewellShowsTheBalanceBetweenDollarRules) {
    struct {
        double balance;
        const char* shown;
    } const cases[] = {{600, "600"}, {0, "0"}, {2.5, "2.5"}, {1e6, "1e+06"}, {-5, "-5"}};
    for (const auto& c : cases) {
        std::ostringstream out;
        farewell(out, c.balance);
        EXPECT_EQ(out.str(), framed(c.shown));
    }
}

}  // namespace
}  // namespace guessinggame
