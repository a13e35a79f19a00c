// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace guessinggame {
namespace {

std::string money(double x) {
    std::string s;
    append_money(s, x);
    return s;
}

// The longest texts there are (-1.23457e-308) come whole too.
TEST(Format, MoneyTakesTheDefaultNotation) {
    constexpr double max = std::numeric_limits<double>::max();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct {
        double x;
        const char* want;
    } const cases[] = {
        {400, "400"},
        {2.5, "2.5"},
        {0.1, "0.1"},
        {1e6, "1e+06"},
        {999999, "999999"},
        {1234567, "1.23457e+06"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {-5, "-5"},
        {0, "0"},
        {-0.0, "-0"},
        {1.0 / 3, "0.333333"},
        {1e300, "1e+300"},
        {123456.5, "123456"},
        {5e-324, "4.94066e-324"},
        {-1e6, "-1e+06"},
        {-999999, "-999999"},
        {-1.234567e-308, "-1.23457e-308"},
        {-5e-324, "-4.94066e-324"},
        {-max, "-1.79769e+308"},
        {-inf, "-inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(money(c.x), c.want) << c.want;
}

// The stream's own formatting is the reference, over values from far below 1e-4 to about 1e10: both
// exponent forms and the plain notation between them.
TEST(Format, MoneyMatchesTheStreamEverywhere) {
    std::mt19937_64 gen{5};
    std::uniform_real_distribution<double> mant{-10, 10};
    std::uniform_int_distribution<int> expo{-30, 30};
    for (int k = 0; k < 100000; ++k) {
        double x = std::ldexp(mant(gen), expo(gen));
        if (k % 3 == 0) x = std::round(x * 100) / 100;  // amounts with cents
        std::ostringstream ref;
        ref << x;
        ASSERT_EQ(money(x), ref.str()) << ref.str();
    }
}

// Amounts are alike when they read alike, the longest of them too: not when they are equal.
TEST(Format, SameMoneyIsTheSameText) {
    struct {
        double a, b;
        bool same;
    } const cases[] = {
        {2.5, 2.5, true},
        {1234567, 1234568, true},  // 1.23457e+06 both
        {1234567, 1234580, false},
        {0, -0.0, false},  // 0 and -0
        {-1.2345671e-308, -1.2345674e-308, true},
        {-1.2345671e-308, -1.2345751e-308, false},  // -1.23458e-308
        {-5e-324, -5e-324, true},
    };
    for (const auto& c : cases) EXPECT_EQ(same_money(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(Format, IntIsPlainDecimal) {
    std::string s;
    append_int(s, 0);
    s += ' ';
    append_int(s, -42);
    s += ' ';
    append_int(s, std::numeric_limits<long long>::min());
    EXPECT_EQ(s, "0 -42 -9223372036854775808");
}

// A phrase is found with its numbers written out whole: a number is neither part of a longer one
// nor another number of the same digits.
TEST(Format, SpellsFindsAPhraseWithItsNumbers) {
    struct {
        std::string_view text;
        const char* phrase = nullptr;
        std::initializer_list<long long> numbers;
        bool spelled = false;
    } const cases[] = {
        {"be 18 years", "be @ years", {18}, true},
        {"be 18 years", "be @ years", {8}, false},
        {"be 18 years", "be @ years", {1}, false},
        {"be 180 years", "be @ years", {18}, false},
        {"be 18: years", "be @ years", {18}, false},
        {"be 18", "be @ years", {18}, false},  // the text ends first
        {"a 1 to 20 :", "a @ to @ :", {1, 20}, true},
        {"a 1 to 20 :", "a @ to @ :", {20, 1}, false},
        {"number to bet between 1 to 20", "between @ to @", {1, 20}, true},
        {"x 7 y", "x @ y", {}, false},      // a place with no number for it
        {"x 7 y", "x @ y", {7, 8}, false},  // a number with no place
        {"x  y", "x @ y", {0}, false},      // no digits at all
        {"0 and 0", "@ and @", {0, 0}, true},
        {"get 10 times", "get @ times", {10}, true},
        {"", "@", {0}, false},
        {"9 lives", "@ lives", {9}, true},
        {"", "", {}, true},  // an empty phrase is in every text
        {"abc", "", {}, true},
        // Views that end before the text they lie in: what follows is not theirs.
        {std::string_view("be 18 years", 10), "be @ years", {18}, false},
        {std::string_view("be 18", 4), "be @", {18}, false},
        {std::string_view("be 18x", 5), "be @", {18}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spells(c.text, c.phrase, c.numbers), c.spelled) << c.text << " / " << c.phrase;
}

}  // namespace
}  // namespace guessinggame
