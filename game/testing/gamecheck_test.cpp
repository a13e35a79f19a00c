// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/testing/gamecheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace guessinggame {
namespace {

// A complete header that leaves a balance of 500, so a case below need only add its bets and
// closing line.
const std::string header = "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\n";

TEST(GameCheck, SplitLinesEndsOnEveryText) {
    using lines = std::vector<std::string_view>;
    // An empty text has no lines at all, not one empty line.
    EXPECT_EQ(split_lines(""), lines{});
    // The final line feed ends "b" and does not open a third, empty line; the next case shows that
    // empty lines before it do count.
    EXPECT_EQ(split_lines("a\nb\n"), (lines{"a", "b"}));
    EXPECT_EQ(split_lines("\n\n"), (lines{"", ""}));
    EXPECT_EQ(split_lines("a\nb"), (lines{"a", "b"}));  // no final line feed
    EXPECT_EQ(split_lines("no line feed"), lines{"no line feed"});
}

TEST(GameCheck, WellFormedLogsPass) {
    // In turn: no game at all; a loss and a win, where 500 - 100 = 400 and 400 + 10 * 20 = 600; an
    // empty name at the lowest age, closed without a bet; a bet cut off before its outcome, which
    // leaves the 500 as it was; and a stake of the whole balance, after which the closing line
    // must follow at once.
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

// Each malformed log, and the start of the fault it must be reported with.
TEST(GameCheck, EachFaultIsReported) {
    // log_fault stops at the first fault, so each log is sound up to the one it shows: the stake
    // of 600 is refused against the balance of 500 before its outcome is read. The sums are
    // compared with a small tolerance, 0.01 at a balance of 500, so the 500 left after losing 10
    // is well outside it. The logs are strings, not views, because header + "..." makes a
    // temporary.
    const struct {
        std::string log;
        std::string fault;
    } cases[] = {
        {header + "CURRENT AMOUNT IN HAND: RS.500", "the log does not end with a line feed"},
        {"NAME:Guest\nAGE:30\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n",
         "the log does not open with a game header"},
        {"\nNAME:Guest\nAGE:17\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n", "bad age line: AGE:17"},
        {"\nNAME:Guest\nAGE:3x\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n", "bad age line: AGE:3x"},
        {"\nNAME:Guest\nAGE:30\nAMOUNT: RS.0\nCURRENT AMOUNT IN HAND: RS.0\n", "bad deposit line: AMOUNT: RS.0"},
        {"\nNAME:Guest\nAGE:30\nAMOUNT: RS.inf\nCURRENT AMOUNT IN HAND: RS.inf\n", "bad deposit line"},
        {header, "the game has no closing line"},
        {header + "BETAMOUNT1:10\n", "the game has no closing line"},
        {header + "CURRENT AMOUNT IN HAND: RS.400\n", "closing amount differs from the balance"},
        {header + "BETAMOUNT2:10\nLOST RS.10\nAMOUNT: RS.490\nCURRENT AMOUNT IN HAND: RS.490\n", "expected bet line 1"},
        {header + "BETAMOUNT1:600\nLOST RS.600\nAMOUNT: RS.-100\nCURRENT AMOUNT IN HAND: RS.-100\n",
         "stake out of range"},
        {header + "BETAMOUNT1:-5\nLOST RS.-5\nAMOUNT: RS.505\nCURRENT AMOUNT IN HAND: RS.505\n", "stake out of range"},
        {header + "BETAMOUNT1:10\nCURRENT AMOUNT IN HAND: RS.490\n", "a cut-off bet changed the balance"},
        {header + "BETAMOUNT1:10\nWON RS.10\nAMOUNT: RS.510\nCURRENT AMOUNT IN HAND: RS.510\n",
         "win is not ten times the stake"},
        {header + "BETAMOUNT1:10\nLOST RS.20\nAMOUNT: RS.480\nCURRENT AMOUNT IN HAND: RS.480\n",
         "loss is not the stake"},
        {header + "BETAMOUNT1:10\nAMOUNT: RS.490\nCURRENT AMOUNT IN HAND: RS.490\n", "expected an outcome line"},
        {header + "BETAMOUNT1:10\nLOST RS.10\nCURRENT AMOUNT IN HAND: RS.490\n", "expected the balance after bet 1"},
        {header + "BETAMOUNT1:10\nLOST RS.10\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n",
         "balance does not add up"},
        {"\nNAME:x\nAGE:20\nAMOUNT: RS.50\nBETAMOUNT1:50\nLOST RS.50\nAMOUNT: RS.0\nBETAMOUNT2:0\nLOST RS.0\n"
         "AMOUNT: RS.0\nCURRENT AMOUNT IN HAND: RS.0\n",
         "the game went on with no money"},
        {header + "CURRENT AMOUNT IN HAND: RS.500\nBETAMOUNT1:1\n", "text after the closing line"},
    };
    for (const auto& c : cases) {
        const std::string fault = log_fault(c.log);
        // An empty fault does not start with any of these texts, so a malformed log that passes as
        // well formed fails here too.
        EXPECT_TRUE(fault.starts_with(c.fault)) << "log:\n" << c.log << "reported: " << fault;
    }
}

// Inputs that once broke the game, or that reach its corners, replayed on every run.
TEST(GameCheck, RegressionInputsPlayCleanGames) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(GUESSINGGAME_REGRESSIONS_DIR)) {
        // Binary, so that carriage returns and control characters in an input reach the game
        // unchanged on Windows as well.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string input{std::istreambuf_iterator<char>(in), {}};
        // play_fault seeds the generator anew on each call, so an input gets the same draws
        // whatever order the directory is listed in.
        EXPECT_EQ(play_fault(input), "") << entry.path();
        ++count;
    }
    // With an empty directory the loop would check nothing and the test would still pass.
    EXPECT_GT(count, 0u);
}

}  // namespace
}  // namespace guessinggame
