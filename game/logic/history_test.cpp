// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/logic/format.h"
#include "game/logic/gamelog.h"
#include "game/logic/input.h"
#include "game/logic/play.h"
#include "game/testing/gamecheck.h"
#include "game/testing/named_rows.h"

namespace guessinggame {
namespace {

// The rows are shown by name: gtest finds PrintTo here by argument-dependent lookup, unseen by tidy.
using guessinggame::PrintTo;  // NOLINT(misc-unused-using-decls)

using namespace std::string_literals;

// The history of log as written at width 80, the log fed in blocks of block bytes (all at once
// for 0).
std::string history_of(const std::string& log, std::size_t block = 0, int width = 80) {
    std::ostringstream out;
    history h(out);
    if (block == 0) block = std::max<std::size_t>(log.size(), 1);
    for (std::size_t at = 0; at < log.size(); at += block) h.feed(std::string_view(log).substr(at, block));
    h.finish(width);
    return out.str();
}

const std::string games_heading =
    "Games\n"
    "    #  Name              Deposit  Rounds   Won      Left       Net\n";
const std::string players_heading =
    "Players\n"
    "  Name             Games  Rounds   Won  Deposited      Left       Net      Best\n";

const std::string two_players_log =
    "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\nBETAMOUNT2:20\n"
    "WON RS.200\nAMOUNT: RS.600\nCURRENT AMOUNT IN HAND: RS.600\n"
    "\nNAME:Asha\nAGE:41\nAMOUNT: RS.1000\nBETAMOUNT1:300\nLOST RS.300\nAMOUNT: RS.700\n"
    "CURRENT AMOUNT IN HAND: RS.700\n"
    "\nNAME:Guest\nAGE:30\nAMOUNT: RS.200\nBETAMOUNT1:50\nWON RS.500\nAMOUNT: RS.700\n"
    "CURRENT AMOUNT IN HAND: RS.700\n";
const std::string two_players_history =
    games_heading +
    "    1  Guest                 500       2     1       600      +100\n"
    "    2  Asha                 1000       1     0       700      -300\n"
    "    3  Guest                 200       1     1       700      +500\n"
    "\n" +
    players_heading +
    "  Guest                2       3     2        700      1300      +600       700\n"
    "  Asha                 1       1     0       1000       700      -300       700\n"
    "\n"
    "Net results, one # for about 17.1429\n"
    "  Guest                                    |###################################\n"
    "  Asha                   ##################|\n";

// One game of Guest's that settled no round: 500 deposited, 500 left.
const std::string guest_idle_history =
    games_heading +
    "    1  Guest                 500       0     0       500         0\n"
    "\n" +
    players_heading +
    "  Guest                1       0     0        500       500         0       500\n"
    "\n"
    "Net results\n"
    "  Guest                                    |\n";

struct log_case {
    const char* name;
    std::string log;
    std::string history;
};

class HandWrittenLog : public testing::TestWithParam<log_case> {};

// The whole history, the same whatever blocks the log comes in: the games, the players and the
// chart, and the lines skipped.
TEST_P(HandWrittenLog, ReadsAsItsHistory) {
    const log_case& c = GetParam();
    EXPECT_EQ(history_of(c.log), c.history);
    for (const std::size_t block : {1U, 2U, 7U, 64U})
        EXPECT_EQ(history_of(c.log, block), c.history) << "in blocks of " << block << " bytes";
}

const log_case hand_written_logs[] = {
    {"TwoPlayersFinishedGames", two_players_log, two_players_history},
    {"CrLf", with_crlf(two_players_log), two_players_history},
    {"ByteOrderMark", "\xEF\xBB\xBF" + two_players_log, two_players_history},
    {"CutShort",
     "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\n"
     "\nNAME:Asha\nAGE:41\nAMOUNT: RS.1000\nBETAMOUNT1:300\n",
     games_heading +
         "    1  Guest                 500       1     0       400      -100  unfinished\n"
         "    2  Asha                 1000       0     0      1000         0  unfinished\n"
         "\n" +
         players_heading +
         "  Asha                 1       0     0       1000      1000         0      1000\n"
         "  Guest                1       1     0        500       400      -100       400\n"
         "\n"
         "Net results, one # for about 2.85714\n"
         "  Asha                                     |\n"
         "  Guest ###################################|\n"},
    {"LostToZero",
     "\nNAME:Ravi\nAGE:22\nAMOUNT: RS.250\nBETAMOUNT1:50\nLOST RS.50\nAMOUNT: RS.200\nBETAMOUNT2:200\n"
     "LOST RS.200\nAMOUNT: RS.0\nCURRENT AMOUNT IN HAND: RS.0\n",
     games_heading +
         "    1  Ravi                  250       2     0         0      -250\n"
         "\n" +
         players_heading +
         "  Ravi                 1       2     0        250         0      -250         0\n"
         "\n"
         "Net results, one # for about 6.94444\n"
         "  Ravi ####################################|\n"},
    // Input that ends at the number: the stake is logged but never paid.
    {"EndedAtTheNumber", "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:100\nCURRENT AMOUNT IN HAND: RS.500\n",
     guest_idle_history},
    // Garbage, a byte-order mark that is not at the start, an amount without its number, and a
    // torn last line without its line feed.
    {"LinesThatAreNotRecords",
     "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\n"
     "this is no record\nBETAMOUNT2:20\nWON RS.2\0\xff\nWON RS.200\nAMOUNT: RS.600\n"
     "CURRENT AMOUNT IN HAND: RS.600\n\xEF\xBB\xBFNAME:x\nAMOUNT: RS.\nCURRENT AMOU"s,
     games_heading +
         "    1  Guest                 500       2     1       600      +100\n"
         "\n" +
         players_heading +
         "  Guest                1       2     1        500       600      +100       600\n"
         "\n"
         "Net results, one # for about 2.85714\n"
         "  Guest                                    |###################################\n"
         "\n"
         "5 lines are not records of a game and were skipped\n"},
    {"OneLineThatIsNoRecord", "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\n#\nCURRENT AMOUNT IN HAND: RS.500\n",
     guest_idle_history + "\n1 line is not a record of a game and was skipped\n"},
    // Escape sequences, a BEL, a C1 control, a line separator and DEL are masked; a UTF-8 letter
    // and a byte that is no UTF-8 stay.
    {"AHostileName", "\nNAME:\x1b[2J\x1b]0;owned\x07Mal\xc2\x9bory\xe2\x80\xa8\x7f\xc4\x9b\xff\n",
     games_heading +
         "    1  ?[2J?]0;owned?Mal?ory??\xc4\x9b\xff         0       0     0         0         0  unfinished\n"
         "\n" +
         players_heading +
         "  ?[2J?]0;owned?Mal?ory??\xc4\x9b\xff      1       0     0          0         0         0         0\n"
         "\n"
         "Net results\n"
         "  ?[2J?]0;owned?M                               |\n"},
    // Two games at once in one folder: the second takes the first one's records as its own.
    {"TwoGamesInterleaved",
     "\nNAME:Asha\nAGE:41\nAMOUNT: RS.1000\n\nNAME:Ravi\nAGE:22\nAMOUNT: RS.250\nBETAMOUNT1:100\nLOST RS.100\n"
     "AMOUNT: RS.900\nBETAMOUNT1:50\nWON RS.500\nAMOUNT: RS.750\nCURRENT AMOUNT IN HAND: RS.900\n"
     "CURRENT AMOUNT IN HAND: RS.750\n",
     games_heading +
         "    1  Asha                 1000       0     0      1000         0  unfinished\n"
         "    2  Ravi                  250       2     1       750      +500  inconsistent\n"
         "\n" +
         players_heading +
         "  Ravi                 1       2     1        250       750      +500       750\n"
         "  Asha                 1       0     0       1000      1000         0      1000\n"
         "\n"
         "Net results, one # for about 13.8889\n"
         "  Ravi                                     |####################################\n"
         "  Asha                                     |\n"},
    // A balance that does not follow, bets out of order, a bet without its outcome, and a win
    // that is not ten times the stake.
    {"RecordsThatDoNotAddUp",
     "\nNAME:Mary\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.500\n"
     "CURRENT AMOUNT IN HAND: RS.500\n"
     "\nNAME:Mary\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\nBETAMOUNT3:100\n"
     "WON RS.1000\nAMOUNT: RS.1400\nCURRENT AMOUNT IN HAND: RS.1400\n"
     "\nNAME:Mary\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:100\nBETAMOUNT2:100\nLOST RS.100\nAMOUNT: RS.400\n"
     "CURRENT AMOUNT IN HAND: RS.400\n"
     "\nNAME:Mary\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:100\nWON RS.100\nAMOUNT: RS.600\n"
     "CURRENT AMOUNT IN HAND: RS.600\n",
     games_heading +
         "    1  Mary                  500       1     0       500         0  inconsistent\n"
         "    2  Mary                  500       2     1      1400      +900  inconsistent\n"
         "    3  Mary                  500       1     0       400      -100  inconsistent\n"
         "    4  Mary                  500       1     1       600      +100  inconsistent\n"
         "\n" +
         players_heading +
         "  Mary                 4       5     2       2000      2900      +900      1400\n"
         "\n"
         "Net results, one # for about 25\n"
         "  Mary                                     |####################################\n"},
    // Amounts of more than six digits are logged rounded: a balance still follows from them.
    {"RoundedAmounts",
     "\nNAME:Big\nAGE:50\nAMOUNT: RS.999999\nBETAMOUNT1:99999.9\nWON RS.999999\nAMOUNT: RS.2e+06\n"
     "BETAMOUNT2:0.25\nLOST RS.0.25\nAMOUNT: RS.2e+06\nCURRENT AMOUNT IN HAND: RS.2e+06\n",
     games_heading +
         "    1  Big                999999       2     1     2e+06    +1e+06\n"
         "\n" +
         players_heading +
         "  Big                  1       2     1     999999     2e+06    +1e+06     2e+06\n"
         "\n"
         "Net results, one # for about 27777.8\n"
         "  Big                                     |####################################\n"},
    // Records before any game's name are no game's: they are skipped.
    {"RecordsBeforeAnyName",
     "\nBETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\nCURRENT AMOUNT IN HAND: RS.400\n"
     "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n",
     guest_idle_history + "\n4 lines are not records of a game and were skipped\n"},
    // No age; a player too young, and a second age; a deposit of nothing; a second balance
    // where a bet is due; an outcome without its bet, and the closing line without the balance.
    {"RecordsOutOfOrder",
     "\nNAME:Ann\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n"
     "\nNAME:Ann\nAGE:12\nAGE:30\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n"
     "\nNAME:Ann\nAGE:30\nAMOUNT: RS.0\nCURRENT AMOUNT IN HAND: RS.0\n"
     "\nNAME:Ann\nAGE:30\nAMOUNT: RS.500\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n"
     "\nNAME:Ann\nAGE:30\nAMOUNT: RS.500\nLOST RS.100\nCURRENT AMOUNT IN HAND: RS.400\n",
     games_heading +
         "    1  Ann                   500       0     0       500         0  inconsistent\n"
         "    2  Ann                   500       0     0       500         0  inconsistent\n"
         "    3  Ann                     0       0     0         0         0  inconsistent\n"
         "    4  Ann                   500       0     0       500         0  inconsistent\n"
         "    5  Ann                   500       1     0       400      -100  inconsistent\n"
         "\n" +
         players_heading +
         "  Ann                  5       1     0       2000      1900      -100       500\n"
         "\n"
         "Net results, one # for about 2.77778\n"
         "  Ann ####################################|\n"},
    // A player whose money left adds up to more than a double holds: the chart has no scale,
    // that player's bar fills its half and every other one shows.
    {"SumsTooLargeToAdd",
     "\nNAME:Rich\nAGE:30\nAMOUNT: RS.1\nCURRENT AMOUNT IN HAND: RS.1e+308\n"
     "\nNAME:Rich\nAGE:30\nAMOUNT: RS.1\nCURRENT AMOUNT IN HAND: RS.1e+308\n"
     "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\n"
     "CURRENT AMOUNT IN HAND: RS.400\n",
     games_heading +
         "    1  Rich                    1       0     0    1e+308   +1e+308  inconsistent\n"
         "    2  Rich                    1       0     0    1e+308   +1e+308  inconsistent\n"
         "    3  Guest                 500       1     0       400      -100\n"
         "\n" +
         players_heading +
         "  Rich                 2       0     0          2       inf      +inf    1e+308\n"
         "  Guest                1       1     0        500       400      -100       400\n"
         "\n"
         "Net results\n"
         "  Rich                                     |###################################\n"
         "  Guest                                   #|\n"},
    {"EmptyFile", "", "The log holds no games.\n"},
    {"NothingButGarbage", "AGE:30\nAMOUNT: RS.500\n\nplain text\r\n\x01\x02",
     "The log holds no games.\n"
     "\n"
     "4 lines are not records of a game and were skipped\n"},
};

INSTANTIATE_TEST_SUITE_P(History, HandWrittenLog, testing::ValuesIn(hand_written_logs), by_row_name{});

// A line longer than any record keeps its start only, wherever the blocks cut it: a name is cut
// as the game cuts one typed, and anything else is one line skipped.
TEST(History, ALongLineIsReadByItsStart) {
    const std::string name(5000, 'n');
    const std::string log = "\nNAME:" + name + "\nAGE:30\nAMOUNT: RS.500\n" + std::string(5000, 'g') + "\r\n" +
                            "CURRENT AMOUNT IN HAND: RS.500\n";
    const std::string whole = history_of(log);
    EXPECT_NE(whole.find("  " + name.substr(0, max_name) + "       500 "), std::string::npos) << whole;
    EXPECT_EQ(whole.find(name.substr(0, max_name + 1)), std::string::npos);
    EXPECT_NE(whole.find("\n1 line is not a record of a game and was skipped\n"), std::string::npos);
    for (const std::size_t block : {1U, 1000U, 1101U, 4096U}) EXPECT_EQ(history_of(log, block), whole) << block;
}

// The chart fits the width it is given, its centre line in the middle and the largest net
// result's bar filling its half.
TEST(History, TheChartFitsItsWidth) {
    for (const int width : {12, 20, 40, 80, 200}) {
        const std::string text = history_of(two_players_log, 0, width);
        const std::string chart = text.substr(text.find("Net results"));
        std::istringstream lines(chart.substr(chart.find('\n') + 1));
        std::vector<std::string> bars;
        for (std::string line; std::getline(lines, line);) bars.push_back(line);
        ASSERT_EQ(bars.size(), 2U) << chart;
        const std::size_t centre = bars[0].find('|');
        const std::size_t half = bars[0].size() - centre - 1;  // Guest's gain fills its half
        EXPECT_LE(bars[0].size(), static_cast<std::size_t>(width)) << chart;
        EXPECT_EQ(bars[1].find('|'), centre) << chart;
        // Asha's loss is half of Guest's gain, to the nearest place.
        const auto loss = static_cast<std::size_t>(std::count(bars[1].begin(), bars[1].end(), '#'));
        EXPECT_LE(loss * 2, half + 1) << chart;
        EXPECT_GE(loss * 2 + 1, half) << chart;
    }
}

// A width too narrow for the names still leaves one place on each side of the centre line.
TEST(History, ANarrowChartKeepsAPlaceEachSide) {
    for (const int width : {0, 1, 10, 11}) {
        const std::string text = history_of(two_players_log, 0, width);
        EXPECT_EQ(text.substr(text.find("Net results")),
                  "Net results, one # for about 600\n"
                  "  Guest  |#\n"
                  "  Asha  #|\n")
            << width;
    }
}

TEST(History, ChartWidth) {
    struct {
        const char* columns;
        int console;
        int width;
    } const cases[] = {
        {nullptr, 0, 80},  {nullptr, 132, 132},
        {"120", 0, 120},   {"120", 60, 120},
        {"abc", 100, 100}, {"", 0, 80},
        {"0", 0, 80},      {"-5", 90, 90},
        {"12x", 0, 80},    {"99999", 0, max_width},
        {" 40", 50, 50},   {nullptr, -1, 80},
        {"1", 0, 1},       {nullptr, 5000, max_width},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chart_width(c.columns, c.console), c.width) << (c.columns ? c.columns : "unset") << " " << c.console;
}

// A round as the game logs it: the bet, its outcome and the balance after it.
std::string round_lines(int number, const std::string& stake, bool won, const std::string& paid,
                        const std::string& balance) {
    return "BETAMOUNT" + std::to_string(number) + ":" + stake + "\n" + (won ? "WON RS." : "LOST RS.") + paid +
           "\nAMOUNT: RS." + balance + "\n";
}

// The games of log and its lines skipped, the log fed in blocks of block bytes.
struct read_back {
    std::vector<game_summary> games;
    std::uint64_t skipped = 0;
};

read_back read_log(const std::string& log, std::size_t block) {
    read_back r;
    log_reader reader([&r](const game_summary& g) { r.games.push_back(g); });
    for (std::size_t at = 0; at < log.size(); at += block) reader.feed(std::string_view(log).substr(at, block));
    reader.finish();
    r.skipped = reader.skipped();
    return r;
}

struct rounds_case {
    const char* name;
    std::string rounds;  // after a first round that leaves 900 of a deposit of 1000
    std::int64_t played;
    std::int64_t won;
    double left;
    bool consistent;
    std::uint64_t skipped;
};

// The rounds of many rounds' numbers: bet numbers from `from` on, each a stake of 1 lost.
std::string lost_rounds(int from, int to, int balance) {
    std::string text;
    for (int n = from; n <= to; ++n) text += round_lines(n, "1", false, "1", std::to_string(balance - (n - from + 1)));
    return text;
}

class GameRounds : public testing::TestWithParam<rounds_case> {};

// A log read whole takes the quick ways through rounds that the game wrote and that add up;
// fed a byte at a time it is read record by record. Both read each game alike, whatever the
// rounds hold, and as the records say. A second game ends the first, its long name keeping room
// behind the last round for the quick ways.
TEST_P(GameRounds, ReadAsTheirRecords) {
    const rounds_case& c = GetParam();
    const std::string log = "\nNAME:Asha\nAGE:30\nAMOUNT: RS.1000\n" + round_lines(1, "100", false, "100", "900") +
                            c.rounds + "\nNAME:" + std::string(100, 'R') + "\nAGE:22\nAMOUNT: RS.5\n";
    for (const std::string& text : {log, with_crlf(log)}) {
        const read_back whole = read_log(text, text.size());
        const read_back bytes = read_log(text, 1);
        ASSERT_EQ(whole.games.size(), 2U);
        ASSERT_EQ(bytes.games.size(), 2U);
        const game_summary& g = whole.games[0];
        const game_summary& one_by_one = bytes.games[0];
        EXPECT_EQ(g.rounds, c.played);
        EXPECT_EQ(g.won, c.won);
        EXPECT_EQ(g.left, c.left);
        EXPECT_EQ(g.consistent, c.consistent);
        EXPECT_EQ(whole.skipped, c.skipped);
        EXPECT_EQ(one_by_one.rounds, g.rounds);
        EXPECT_EQ(one_by_one.won, g.won);
        EXPECT_EQ(one_by_one.left, g.left);
        EXPECT_EQ(one_by_one.consistent, g.consistent);
        EXPECT_EQ(bytes.skipped, whole.skipped);
        EXPECT_EQ(history_of(text), history_of(text, 1));
    }
}

const rounds_case game_rounds[] = {
    {"Lost", round_lines(2, "50", false, "50", "850"), 2, 0, 850, true, 0},
    {"Won", round_lines(2, "50", true, "500", "1400"), 2, 1, 1400, true, 0},
    {"ZeroStake", round_lines(2, "0", false, "0", "900"), 2, 0, 900, true, 0},
    {"AllOfTheBalance", round_lines(2, "900", false, "900", "0") + round_lines(3, "0", true, "0", "0"), 3, 1, 0, true,
     0},
    {"LargeAmounts",
     round_lines(2, "900", true, "9000", "9900") + round_lines(3, "9900", true, "99000", "108900") +
         round_lines(4, "108900", true, "1089000", "1197900") + round_lines(5, "1197900", true, "11979000", "13176900"),
     5, 4, 13176900, true, 0},
    {"BetNumbersPastTenAndAHundred", lost_rounds(2, 120, 900), 120, 0, 781, true, 0},
    // The same amounts, written otherwise: leading zeros, or eight digits.
    {"LeadingZeros", round_lines(2, "050", false, "50", "0850") + round_lines(3, "50", false, "050", "800"), 3, 0, 800,
     true, 0},
    {"BetNumberWithALeadingZero", round_lines(2, "50", false, "50", "850").insert(9, "0"), 2, 0, 850, true, 0},
    {"EightDigits", round_lines(2, "00000050", false, "00000050", "00000850"), 2, 0, 850, true, 0},
    {"Fractions", round_lines(2, "0.5", false, "0.5", "899.5") + round_lines(3, "99.5", false, "99.5", "800"), 3, 0,
     800, true, 0},
    // Rounds that do not add up, or come out of order.
    {"LostNotTheStake", round_lines(2, "50", false, "40", "860"), 2, 0, 860, false, 0},
    {"WonNotTenTimesTheStake", round_lines(2, "50", true, "400", "1300"), 2, 1, 1300, false, 0},
    {"BalanceOff", round_lines(2, "50", false, "50", "851"), 2, 0, 851, false, 0},
    {"StakeAboveTheBalance", round_lines(2, "901", true, "9010", "9910"), 2, 1, 9910, false, 0},
    {"BetNumberSkipped", round_lines(3, "50", false, "50", "850"), 2, 0, 850, false, 0},
    {"BetNumberRepeated", round_lines(1, "50", false, "50", "850"), 2, 0, 850, false, 0},
    {"AfterTheClosingLine", "CURRENT AMOUNT IN HAND: RS.900\n" + round_lines(2, "50", false, "50", "850"), 2, 0, 850,
     false, 0},
    {"BetNumbersTooLong", round_lines(9999998, "1", false, "1", "899") + lost_rounds(9999999, 10000001, 899), 5, 0, 896,
     false, 0},
    // Lines that are no records among the rounds.
    {"AnOutcomeThatIsNoRecord", round_lines(2, "50", false, "50x", "850"), 1, 0, 850, false, 1},
    {"ANulInAnAmount", round_lines(2, "50", false, "50", std::string("85\0", 3)), 2, 0, 900, true, 1},
    {"ALabelCut", round_lines(2, "50", true, "500", "1400").replace(14, 4, "WONDER"), 1, 0, 1400, false, 1},
    {"ACarriageReturnInAStake", "BETAMOUNT2:5\r0\nLOST RS.50\nAMOUNT: RS.850\n", 2, 0, 850, false, 1},
    {"LinesLikeRecordsThatAreNone",
     "BET2:50\nBETAMOUNT2=50\nBETAMOUNT:50\nBETAMOUNTx:50\nBETAMOUNT-2:50\nBETAMOUNT2x:50\n"
     "BETAMOUNT99999999999999999999:50\nAGE:\nAGE:x\nAGE:30 years\n" +
         round_lines(2, "50", false, "50", "850"),
     2, 0, 850, true, 10},
    // A stake whose line is longer than the quick ways look ahead, and more than 15 digits.
    {"AStakeOfManyLeadingZeros", round_lines(2, std::string(80, '0') + "50", false, "50", "850"), 2, 0, 850, true, 0},
    {"AnOutcomeLeftOut", "BETAMOUNT2:50\nAMOUNT: RS.850\n", 1, 0, 850, false, 0},
    {"ABalanceLeftOut", "BETAMOUNT2:50\nLOST RS.50\n" + round_lines(3, "50", false, "50", "800"), 3, 0, 800, false, 0},
    {"BetNumbersOfNineDigits",
     round_lines(123456789, "1", false, "1", "899") + round_lines(123456790, "1", false, "1", "898"), 3, 0, 898, false,
     0},
    {"ANegativeStake", round_lines(2, "-50", false, "-50", "950"), 2, 0, 950, false, 0},
    {"ANegativeBalance", round_lines(2, "50", false, "50", "-50") + round_lines(3, "1", false, "1", "-51"), 3, 0, -51,
     false, 0},
    {"ABalanceTooLargeForTheQuickWays",
     round_lines(2, "50", false, "50", "2e+15") + round_lines(3, "1", false, "1", "2e+15"), 3, 0, 2e15, false, 0},
};

INSTANTIATE_TEST_SUITE_P(History, GameRounds, testing::ValuesIn(game_rounds), by_row_name{});

// One game as it was played: what the log must give back.
struct played {
    std::string name;
    double deposit = 0;
    std::int64_t rounds = 0;
    std::int64_t won = 0;
    double left = 0;
    bool finished = true;
};

// Plays one random game into the log: whole amounts and fractions, balances of more than six
// digits (logged rounded), stakes of nothing and of everything, a game ended at the number
// prompt, and games killed after any record.
played play_random_game(std::mt19937_64& gen, gamelog& writer, const std::string& name) {
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_real_distribution<double> share(0, 1);
    played p{name};
    const int kind = percent(gen);
    p.deposit = kind < 50   ? std::floor(share(gen) * 10000) + 1
                : kind < 80 ? std::round(share(gen) * 100000) / 4 + 0.25
                            : share(gen) * 1e7 + 1;
    writer.header(p.name, 30, p.deposit);
    p.left = p.deposit;
    p.finished = false;
    const int rounds = std::uniform_int_distribution<int>(0, 25)(gen);
    for (int r = 1; r <= rounds && p.left > 0; ++r) {
        const int how = percent(gen);
        const double stake = how < 5    ? 0
                             : how < 15 ? p.left
                                        : std::min(std::round(share(gen) * p.left * 4) / 4, p.left);
        writer.bet(r, stake);
        if (percent(gen) < 3) return p;  // killed at the number prompt
        if (percent(gen) < 3) break;     // input ended at the number: closed, the stake unpaid
        const bool won = percent(gen) < 20;
        if (won) {
            p.left += play::payout * stake;
            writer.won(play::payout * stake, p.left);
        } else {
            p.left -= stake;
            writer.lost(stake, p.left);
        }
        ++p.rounds;
        if (won) ++p.won;
        if (percent(gen) < 3) return p;  // killed after the outcome
    }
    if (percent(gen) < 5) return p;  // killed at the play-again question
    writer.closing(p.left);
    p.finished = true;
    return p;
}

// Each player's totals over the games played.
std::map<std::string, player_summary> totals(const std::vector<played>& games) {
    std::map<std::string, player_summary> sums;
    for (const played& p : games) {
        player_summary& s = sums[p.name];
        s.best = s.games == 0 ? p.left : std::max(s.best, p.left);
        ++s.games;
        s.rounds += p.rounds;
        s.won += p.won;
        s.deposited += p.deposit;
        s.left += p.left;
    }
    return sums;
}

// Random games written by the game's own log writer, fed in blocks of random sizes: each reads
// back as it was played, and every player's totals are the sums of their games.
TEST(History, GamesWrittenByTheLogReadBackAsPlayed) {
    std::mt19937_64 gen(26);
    const std::vector<std::string> names = {"Asha", "Guest", "Mary Ann", " ", "", "\xe6\x97\xa5\xe6\x9c\xac"};
    std::uniform_int_distribution<std::size_t> pick_name(0, names.size() - 1);
    for (int trial = 0; trial < 40; ++trial) {
        std::ostringstream log;
        gamelog writer(log);
        std::vector<played> games(std::uniform_int_distribution<std::size_t>(1, 30)(gen));
        for (played& p : games) p = play_random_game(gen, writer, names[pick_name(gen)]);

        std::vector<game_summary> read;
        log_reader reader([&read](const game_summary& g) { read.push_back(g); });
        const std::string text = log.str();
        const std::size_t block = std::uniform_int_distribution<std::size_t>(1, 300)(gen);
        for (std::size_t at = 0; at < text.size(); at += block) reader.feed(std::string_view(text).substr(at, block));
        reader.finish();

        ASSERT_EQ(read.size(), games.size()) << text;
        for (std::size_t g = 0; g < games.size(); ++g) {
            SCOPED_TRACE("trial " + std::to_string(trial) + ", game " + std::to_string(g + 1));
            const played& p = games[g];
            const game_summary& r = read[g];
            EXPECT_EQ(r.number, g + 1);
            EXPECT_EQ(r.name, p.name);
            EXPECT_TRUE(same_money(r.deposit, p.deposit)) << r.deposit << " " << p.deposit;
            EXPECT_EQ(r.rounds, p.rounds);
            EXPECT_EQ(r.won, p.won);
            EXPECT_TRUE(same_money(r.left, p.left)) << r.left << " " << p.left;
            EXPECT_EQ(r.finished, p.finished);
            EXPECT_TRUE(r.consistent);
        }
        EXPECT_EQ(reader.skipped(), 0U);

        const std::map<std::string, player_summary> sums = totals(games);
        ASSERT_EQ(reader.players().size(), sums.size());
        for (const player_summary& r : reader.players()) {
            SCOPED_TRACE("trial " + std::to_string(trial) + ", player '" + r.name + "'");
            const player_summary& s = sums.at(r.name);
            EXPECT_EQ(r.games, s.games);
            EXPECT_EQ(r.rounds, s.rounds);
            EXPECT_EQ(r.won, s.won);
            // Each amount was logged to six significant digits.
            EXPECT_NEAR(r.deposited, s.deposited, 1e-5 * s.deposited);
            EXPECT_NEAR(r.left, s.left, 1e-5 * s.left);
            EXPECT_TRUE(same_money(r.best, s.best)) << r.best << " " << s.best;
        }
    }
}

}  // namespace
}  // namespace guessinggame
