// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/history_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/logic/input.h"
#include "game/testing/gamecheck.h"
#include "game/testing/named_rows.h"

namespace guessinggame {
namespace {

// The rows are shown by name: gtest finds PrintTo here by argument-dependent lookup, unseen by tidy.
using guessinggame::PrintTo;  // NOLINT(misc-unused-using-decls)

using namespace std::string_literals;

// The players' table's key: the report is the same under any.
constexpr hash_key test_key{0x243f6a8885a308d3U, 0x13198a2e03707344U};

// The history of log as written at width 80, the log fed in blocks of block bytes (all at once
// for 0).
std::string history_of(const std::string& log, std::size_t block = 0, int width = 80) {
    std::ostringstream out;
    history_report h(out, test_key);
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
    // Garbage, a byte-order mark within a line, an amount without its number, and a torn last
    // line without its line feed.
    {"LinesThatAreNotRecords",
     "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\n"
     "this is no record\nBETAMOUNT2:20\nWON RS.2\0\xff\nWON RS.200\nAMOUNT: RS.600\n"
     "CURRENT AMOUNT IN HAND: RS.600\nWON\xEF\xBB\xBF RS.5\nAMOUNT: RS.\nCURRENT AMOU"s,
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
    // A player whose money left adds up to more than a double holds: it is too large to show,
    // its bar fills its half, and the chart's scale is the largest net result that can be shown.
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
         "  Rich                 2       0     0          2 too large too large    1e+308\n"
         "  Guest                1       1     0        500       400      -100       400\n"
         "\n"
         "Net results, one # for about 2.85714\n"
         "  Rich                                     |###################################\n"
         "  Guest ###################################|\n"},
    // Deposits and money left too large both ways for their sums, whose net results still add
    // up; a game's own net result too large; and an amount too large to be one, skipped.
    {"NetResultsTooLarge",
     "\nNAME:Even\nAGE:30\nAMOUNT: RS.1.7e+308\nCURRENT AMOUNT IN HAND: RS.1.7e+308\n"
     "\nNAME:Even\nAGE:30\nAMOUNT: RS.1.7e+308\nCURRENT AMOUNT IN HAND: RS.1.7e+308\n"
     "\nNAME:Odd\nAGE:30\nAMOUNT: RS.-1e+308\nCURRENT AMOUNT IN HAND: RS.-1e+308\n"
     "CURRENT AMOUNT IN HAND: RS.1e+308\n"
     "\nNAME:Small\nAGE:30\nAMOUNT: RS.10\nBETAMOUNT1:6\nLOST RS.6\nAMOUNT: RS.4\nCURRENT AMOUNT IN HAND: RS.4\n"
     "AMOUNT: RS.1e999\n",
     games_heading +
         "    1  Even             1.7e+308       0     0  1.7e+308         0\n"
         "    2  Even             1.7e+308       0     0  1.7e+308         0\n"
         "    3  Odd               -1e+308       0     0    1e+308 too large  inconsistent\n"
         "    4  Small                  10       1     0         4        -6\n"
         "\n" +
         players_heading +
         "  Odd                  1       0     0    -1e+308    1e+308 too large    1e+308\n"
         "  Even                 2       0     0  too large too large         0  1.7e+308\n"
         "  Small                1       1     0         10         4        -6         4\n"
         "\n"
         "Net results, one # for about 0.171429\n"
         "  Odd                                      |###################################\n"
         "  Even                                     |\n"
         "  Small ###################################|\n"
         "\n"
         "1 line is not a record of a game and was skipped\n"},
    // A minus zero, from a hand edit, is shown as zero.
    {"MinusZero", "\nNAME:Zed\nAGE:30\nAMOUNT: RS.-0\nCURRENT AMOUNT IN HAND: RS.-0\n",
     games_heading +
         "    1  Zed                     0       0     0         0         0  inconsistent\n"
         "\n" +
         players_heading +
         "  Zed                  1       0     0          0         0         0         0\n"
         "\n"
         "Net results\n"
         "  Zed                                     |\n"},
    // Wide characters take two columns, combining marks none, and a tab shows as a blank: the
    // columns line up whatever the script. A name too wide for its column pushes its line
    // along, and is cut in the chart between characters.
    {"NamesOfAnyScript",
     "\nNAME:\xe6\x97\xa5\xe6\x9c\xac\nAGE:30\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n"
     "\nNAME:Zo\xc3\xab\nAGE:30\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n"
     "\nNAME:e\xcc\x81\xcc\x81\xcc\x81\xcc\x81\xcc\x81\xcc\x81\nAGE:30\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: "
     "RS.500\n"
     "\nNAME:Mary\tAnn\nAGE:30\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n"
     "\nNAME:\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97\nAGE:30\n"
     "AMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n",
     games_heading +
         "    1  \xe6\x97\xa5\xe6\x9c\xac                  500       0     0       500         0\n"
         "    2  Zo\xc3\xab                   500       0     0       500         0\n"
         "    3  e\xcc\x81\xcc\x81\xcc\x81\xcc\x81\xcc\x81\xcc\x81                     500       0     0       500     "
         "    0\n"
         "    4  Mary Ann              500       0     0       500         0\n"
         "    5  \xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97      "
         " 500       0     0       500         0\n"
         "\n" +
         players_heading +
         "  \xe6\x97\xa5\xe6\x9c\xac                 1       0     0        500       500         0       500\n"
         "  Zo\xc3\xab                  1       0     0        500       500         0       500\n"
         "  e\xcc\x81\xcc\x81\xcc\x81\xcc\x81\xcc\x81\xcc\x81                    1       0     0        500       500  "
         "       0       500\n"
         "  Mary Ann             1       0     0        500       500         0       500\n"
         "  \xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97      1    "
         "   0     0        500       500         0       500\n"
         "\n"
         "Net results\n"
         "  \xe6\x97\xa5\xe6\x9c\xac                                          |\n"
         "  Zo\xc3\xab                                           |\n"
         "  e\xcc\x81\xcc\x81\xcc\x81\xcc\x81\xcc\x81\xcc\x81                                             |\n"
         "  Mary Ann                                      |\n"
         "  \xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2                       "
         "         |\n"},
    // Controls that reorder text are masked as the other controls are: none is left open to
    // turn the rest of its line around, in the tables or in the chart's cut.
    {"BidiControlsInNames",
     "\nNAME:\xe2\x80\xae"
     "evil\nAGE:30\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n"
     "\nNAME:abcdefghijklmn\xe2\x81\xa7xyz\nAGE:30\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n",
     games_heading +
         "    1  ?evil                 500       0     0       500         0\n"
         "    2  abcdefghijklmn?xyz       500       0     0       500         0\n"
         "\n" +
         players_heading +
         "  ?evil                1       0     0        500       500         0       500\n"
         "  abcdefghijklmn?xyz      1       0     0        500       500         0       500\n"
         "\n"
         "Net results\n"
         "  ?evil                                         |\n"
         "  abcdefghijklmn?                               |\n"},
    // A byte-order mark on a line of a game appended by an editor, and lines ended by a CR alone.
    {"LinesAsEditorsLeaveThem",
     "\xEF\xBB\xBF\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\nBETAMOUNT2:20\n"
     "WON RS.200\nAMOUNT: RS.600\nCURRENT AMOUNT IN HAND: RS.600\n"
     "\n\xEF\xBB\xBFNAME:Asha\rAGE:41\rAMOUNT: RS.1000\rBETAMOUNT1:300\rLOST RS.300\rAMOUNT: RS.700\r"
     "CURRENT AMOUNT IN HAND: RS.700\r"
     "\xEF\xBB\xBF\r\nNAME:Guest\r\nAGE:30\r\nAMOUNT: RS.200\r\nBETAMOUNT1:50\r\nWON RS.500\r\nAMOUNT: RS.700\r\n"
     "CURRENT AMOUNT IN HAND: RS.700",
     two_players_history},
    // Amounts of a million or more are wider than their columns, or fill them: one blank at
    // least stays before each. A player too young, whose game is cut short: unfinished and
    // inconsistent.
    {"AmountsWiderThanTheirColumns",
     "\nNAME:Millionaire\nAGE:12\nAMOUNT: RS.1234567\nBETAMOUNT1:1000000\nWON RS.10000000\nAMOUNT: RS.11234567\n",
     games_heading +
         "    1  Millionaire     1.23457e+06       1     1 1.12346e+07    +1e+07  unfinished, inconsistent\n"
         "\n" +
         players_heading +
         "  Millionaire          1       1     1 1.23457e+06 1.12346e+07    +1e+07 1.12346e+07\n"
         "\n"
         "Net results, one # for about 312500\n"
         "  Millionaire                                 |################################\n"},
    // Net results of one or less: a gain keeps its sign and its bar, and the scale is given. A
    // deposit of less than one is one that the game takes.
    {"SmallNetResults",
     "\nNAME:Tiny\nAGE:30\nAMOUNT: RS.0.5\nBETAMOUNT1:0.05\nWON RS.0.5\nAMOUNT: RS.1\nCURRENT AMOUNT IN HAND: RS.1\n"
     "\nNAME:Tinier\nAGE:30\nAMOUNT: RS.0.5\nBETAMOUNT1:0.25\nLOST RS.0.25\nAMOUNT: RS.0.25\n"
     "CURRENT AMOUNT IN HAND: RS.0.25\n",
     games_heading +
         "    1  Tiny                  0.5       1     1         1      +0.5\n"
         "    2  Tinier                0.5       1     0      0.25     -0.25\n"
         "\n" +
         players_heading +
         "  Tiny                 1       1     1        0.5         1      +0.5         1\n"
         "  Tinier               1       1     0        0.5      0.25     -0.25      0.25\n"
         "\n"
         "Net results, one # for about 0.0142857\n"
         "  Tiny                                      |###################################\n"
         "  Tinier                  ##################|\n"},
    // A player who pressed Enter at the name: the chart's name column is one column wide still.
    {"AnEmptyName",
     "\nNAME:\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:10\nWON RS.100\nAMOUNT: RS.600\nCURRENT AMOUNT IN HAND: RS.600\n",
     games_heading +
         "    1                        500       1     1       600      +100\n"
         "\n" +
         players_heading +
         "                       1       1     1        500       600      +100       600\n"
         "\n"
         "Net results, one # for about 2.7027\n"
         "                                         |#####################################\n"},
    {"EmptyFile", "", "The log holds no games.\n"},
    {"NothingButGarbage", "AGE:30\nAMOUNT: RS.500\n\nplain text\r\n\x01\x02",
     "The log holds no games.\n"
     "\n"
     "4 lines are not records of a game and were skipped\n"},
};

INSTANTIATE_TEST_SUITE_P(HistoryReport, HandWrittenLog, testing::ValuesIn(hand_written_logs), by_row_name{});

// The chart fits the width it is given, its centre line in the middle and the largest net
// result's bar filling its half.
TEST(HistoryReport, TheChartFitsItsWidth) {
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
TEST(HistoryReport, ANarrowChartKeepsAPlaceEachSide) {
    for (const int width : {0, 1, 10, 11}) {
        const std::string text = history_of(two_players_log, 0, width);
        EXPECT_EQ(text.substr(text.find("Net results")),
                  "Net results, one # for about 600\n"
                  "  Guest  |#\n"
                  "  Asha  #|\n")
            << width;
    }
}

TEST(HistoryReport, ChartWidth) {
    struct {
        const char* columns;
        int console;
        int width;
    } const cases[] = {
        {nullptr, 0, 80},
        {nullptr, 132, 132},
        {"120", 0, 120},
        {"120", 60, 120},
        {"abc", 100, 100},
        {"", 0, 80},
        {"0", 0, 80},
        {"-5", 90, 90},
        {"12x", 0, 80},
        {"99999", 0, max_width},
        {" 40", 50, 50},
        {nullptr, -1, 80},
        {"1", 0, 1},
        {nullptr, 5000, max_width},
        {"+40", 50, 50},
        {"0040", 0, 40},
        {nullptr, 1, 1},
        // The largest width, as the manual gives it.
        {"1000", 0, 1000},
        {"1001", 0, 1000},
        {nullptr, 1001, 1000},
        // Beyond an int: the largest width, as a large int is; not a number below one, though.
        {"2147483647", 0, max_width},
        {"2147483648", 0, max_width},
        {"99999999999", 60, max_width},
        {"99999999999999999999999", 0, max_width},
        {"-99999999999", 60, 60},
        {"99999999999x", 60, 60},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chart_width(c.columns, c.console), c.width) << (c.columns ? c.columns : "unset") << " " << c.console;
}

// A streambuf that keeps what it is given and the size of each piece.
class pieces : public std::streambuf {
public:
    std::string text;
    std::size_t largest = 0;
    std::size_t count = 0;

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        text.append(s, static_cast<std::size_t>(n));
        largest = std::max(largest, static_cast<std::size_t>(n));
        ++count;
        return n;
    }
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            xsputn(std::string(1, traits_type::to_char_type(c)).data(), 1);
        return traits_type::not_eof(c);
    }
};

// The report goes out as it is made, a few kilobytes at a time, whatever the number of games
// and players: nothing of it is gathered first, and nothing is written twice.
TEST(HistoryReport, WrittenAsItIsMade) {
    std::string log;
    constexpr int players = 3000;
    for (int p = 0; p < players; ++p)
        log += "\nNAME:Player" + std::to_string(p) + "\nAGE:30\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS." +
               std::to_string(p) + "\n";
    pieces out;
    std::ostream stream(&out);
    history_report report(stream, test_key);
    report.feed(log);
    report.finish(80);
    EXPECT_GT(out.count, 30U);
    EXPECT_LE(out.largest, 20000U);
    // Each player's name: in the games, the players and the chart, once each.
    std::istringstream lines(out.text);
    std::map<std::string, int> seen;
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        if (line == "Players") continue;
        const std::size_t at = line.find("Player");
        if (at != std::string::npos) ++seen[line.substr(at, line.find(' ', at) - at)];
    }
    EXPECT_EQ(count, 3 * players + 7);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(players));
    for (const auto& [name, times] : seen) EXPECT_EQ(times, 3) << name;
}

}  // namespace
}  // namespace guessinggame
