/*
 * Tests the log checker from both sides, then uses it on real games. Hand-written logs that keep
 * the rules must give an empty fault, and logs that break them must give some text. The last test
 * feeds each stored input file through play_fault, so there the checker judges logs the game
 * itself wrote.
 */
#include "gamecheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// A valid opening with 500 in hand; the cases below append bets and closing lines to it.
const std::string header = "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\n";

TEST(GameCheck, WellFormedLogsPass) {
    // The second log adds up as 500 - 100 = 400, then 400 + 10 * 20 = 600. The others cover an
    // empty log, an empty name at the lowest age, a bet cut off before its outcome, and a loss of
    // the whole balance.
    const char* const logs[] = {
        "",
        ("\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\nBETAMOUNT2:20\n"
         "WON RS.200\nAMOUNT: RS.600\nCURRENT AMOUNT IN HAND: RS.600\n"),
        "\nNAME:\nAGE:18\nAMOUNT: RS.1e+06\nCURRENT AMOUNT IN HAND: RS.1e+06\n",
        "\nNAME:A B\nAGE:99\nAMOUNT: RS.500\nBETAMOUNT1:100\nCURRENT AMOUNT IN HAND: RS.500\n",
        "\nNAME:x\nAGE:20\nAMOUNT: RS.50\nBETAMOUNT1:50\nLOST RS.50\nAMOUNT: RS.0\nCURRENT AMOUNT IN HAND: RS.0\n",
    };
    for (const char* log : logs) EXPECT_EQ(log_fault(log), "") << log;
}

TEST(GameCheck, MalformedLogsAreCaught) {
    // In the "sum" case 500 - 10 should leave 490; the log says 500, and the tolerance there is
    // only 0.01. In the "payout" case a stake of 10 must win 100, not 10.
    const std::string cases[] = {
        header,                                                                                      // not closed
        header + "BETAMOUNT2:10\nLOST RS.10\nAMOUNT: RS.490\nCURRENT AMOUNT IN HAND: RS.490\n",      // numbering
        header + "BETAMOUNT1:10\nAMOUNT: RS.490\nCURRENT AMOUNT IN HAND: RS.490\n",                  // no outcome
        header + "BETAMOUNT1:10\nLOST RS.10\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n",      // sum
        header + "BETAMOUNT1:10\nWON RS.10\nAMOUNT: RS.510\nCURRENT AMOUNT IN HAND: RS.510\n",       // payout
        header + "BETAMOUNT1:600\nLOST RS.600\nAMOUNT: RS.-100\nCURRENT AMOUNT IN HAND: RS.-100\n",  // stake
        header + "BETAMOUNT1:-5\nLOST RS.-5\nAMOUNT: RS.505\nCURRENT AMOUNT IN HAND: RS.505\n",
        header + "BETAMOUNT1:10\nCURRENT AMOUNT IN HAND: RS.490\n",  // cut-off bet taken
        header + "CURRENT AMOUNT IN HAND: RS.400\n",
        header + "CURRENT AMOUNT IN HAND: RS.500\nBETAMOUNT1:1\n",  // after the close
        "\nNAME:Guest\nAGE:30\nAMOUNT: RS.inf\nCURRENT AMOUNT IN HAND: RS.inf\n",
        "\nNAME:Guest\nAGE:17\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n",
        "\nNAME:Guest\nAGE:30\nAMOUNT: RS.0\nCURRENT AMOUNT IN HAND: RS.0\n",
        "\nNAME:x\nAGE:20\nAMOUNT: RS.50\nBETAMOUNT1:50\nLOST RS.50\nAMOUNT: RS.0\nBETAMOUNT2:0\nLOST RS.0\n"
        "AMOUNT: RS.0\nCURRENT AMOUNT IN HAND: RS.0\n",
        "NAME:Guest\nAGE:30\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n",
        header + "CURRENT AMOUNT IN HAND: RS.500",
    };
    // Only the presence of a fault is checked, not which one, so a new case should break just the
    // rule it is meant for.
    for (const auto& log : cases) EXPECT_NE(log_fault(log), "") << log;
}

// Inputs that once broke the game, or that reach its corners, replayed on every run.
TEST(GameCheck, RegressionInputsPlayCleanGames) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(GAMECHECK_REGRESSIONS)) {
        // Binary mode hands the game the file's exact bytes, carriage returns included.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string input{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(play_fault(input), "") << entry.path();
        ++count;
    }
    // An empty folder would otherwise pass without playing a single game.
    EXPECT_GT(count, 0u);
}

}  // namespace
