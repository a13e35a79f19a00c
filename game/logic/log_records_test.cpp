// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/log_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace guessinggame {
namespace {

// Each record's lines, its values as the game writes them.
TEST(LogRecords, WrittenAsTheGameLogsThem) {
    std::string out;
    append_opening(out, "Mary Ann", 30, 500);
    append_bet(out, 1, 100);
    append_outcome(out, log_record::lost, 100, 400);
    append_bet(out, 12, 2.25);
    append_outcome(out, log_record::won, 22.5, 422.5);
    append_closing(out, 1e6);
    EXPECT_EQ(out,
              "\nNAME:Mary Ann\nAGE:30\nAMOUNT: RS.500\n"
              "BETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\n"
              "BETAMOUNT12:2.25\nWON RS.22.5\nAMOUNT: RS.422.5\n"
              "CURRENT AMOUNT IN HAND: RS.1e+06\n");
}

// The game's order, as a game writes its records: each may follow the one before, and nothing
// follows the closing line.
TEST(LogRecords, TheGamesOrder) {
    using enum log_record;
    const std::vector<log_record> game = {name, age, balance, bet, lost, balance, bet, won, balance, bet, closing};
    for (std::size_t i = 1; i < game.size(); ++i) EXPECT_TRUE(comes_after(game[i - 1], game[i])) << i;
    const std::vector<log_record> all = {name, age, balance, bet, won, lost, closing};
    int allowed = 0;
    for (const log_record last : all)
        for (const log_record next : all) allowed += comes_after(last, next) ? 1 : 0;
    // name-age, age-balance, balance-bet, balance-closing, bet-won, bet-lost, bet-closing,
    // won-balance, lost-balance: nothing else.
    EXPECT_EQ(allowed, 9);
    for (const log_record next : all) EXPECT_FALSE(comes_after(closing, next));
    EXPECT_FALSE(comes_after(bet, balance));  // an outcome comes between
    EXPECT_FALSE(comes_after(age, bet));      // the deposit comes between
}

TEST(LogRecords, CountsAreDecimalDigitsAlone) {
    EXPECT_EQ(read_count("30"), 30);
    EXPECT_EQ(read_count("007"), 7);
    EXPECT_EQ(read_count("9223372036854775807"), 9223372036854775807);
    for (const char* none : {"", "-1", "+1", " 1", "1 ", "1.0", "1e2", "x", "9223372036854775808"})
        EXPECT_EQ(read_count(none), std::nullopt) << none;
}

// An amount is any finite decimal number; one that is no number, or none that a double holds,
// is no amount.
TEST(LogRecords, AmountsAreFiniteDecimals) {
    EXPECT_EQ(read_amount("500"), 500);
    EXPECT_EQ(read_amount("2.25"), 2.25);
    EXPECT_EQ(read_amount("1e+06"), 1e6);
    EXPECT_EQ(read_amount("-0.5"), -0.5);
    EXPECT_EQ(read_amount("1e-400"), 0);
    const std::optional<double> minus_zero = read_amount("-0");
    ASSERT_TRUE(minus_zero);
    EXPECT_TRUE(std::signbit(*minus_zero));
    for (const char* none : {"", "+5", " 5", "5 ", "0x10", "inf", "-inf", "nan", "Infinity", "1e999", "-1e400",
                             "1.8e308", "1e", ".", "5:"})
        EXPECT_EQ(read_amount(none), std::nullopt) << none;
}

}  // namespace
}  // namespace guessinggame
