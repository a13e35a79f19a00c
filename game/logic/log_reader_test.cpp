// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/log_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/logic/format.h"
#include "game/logic/log_players.h"
#include "game/logic/log_writer.h"
#include "game/logic/play.h"
#include "game/testing/gamecheck.h"
#include "game/testing/named_rows.h"

namespace guessinggame {
namespace {

// The rows are shown by name: gtest finds PrintTo here by argument-dependent lookup, unseen by tidy.
using guessinggame::PrintTo;  // NOLINT(misc-unused-using-decls)

using namespace std::string_literals;

// The games of a log and its lines skipped, the log fed in blocks of block bytes (all at once
// for 0).
struct read_back {
    std::vector<game_summary> games;
    std::uint64_t skipped = 0;
};

read_back read_log(std::string_view log, std::size_t block = 0) {
    read_back r;
    log_reader reader([&r](const game_summary& g) { r.games.push_back(g); });
    if (block == 0) block = std::max<std::size_t>(log.size(), 1);
    for (std::size_t at = 0; at < log.size(); at += block) reader.feed(log.substr(at, block));
    reader.finish();
    r.skipped = reader.skipped();
    return r;
}

// Whether two reads of a log agree in every figure of every game.
testing::AssertionResult same_games(const read_back& a, const read_back& b) {
    if (a.skipped != b.skipped) return testing::AssertionFailure() << a.skipped << " lines skipped, not " << b.skipped;
    if (a.games.size() != b.games.size())
        return testing::AssertionFailure() << a.games.size() << " games, not " << b.games.size();
    for (std::size_t g = 0; g < a.games.size(); ++g) {
        const game_summary& x = a.games[g];
        const game_summary& y = b.games[g];
        if (x.number != y.number || x.name != y.name || x.deposit != y.deposit || x.rounds != y.rounds ||
            x.won != y.won || x.left != y.left || x.finished != y.finished || x.consistent != y.consistent)
            return testing::AssertionFailure()
                   << "game " << g + 1 << " differs: '" << x.name << "' " << x.deposit << " " << x.rounds << " "
                   << x.won << " " << x.left << " " << x.finished << x.consistent << " against '" << y.name << "' "
                   << y.deposit << " " << y.rounds << " " << y.won << " " << y.left << " " << y.finished
                   << y.consistent;
    }
    return testing::AssertionSuccess();
}

// Reads log whole and in blocks of every size up to most bytes, and of a few larger sizes:
// each must read as the whole does, however the blocks cut its lines.
testing::AssertionResult reads_alike_in_any_blocks(const std::string& log, std::size_t most = 64) {
    const read_back whole = read_log(log);
    std::vector<std::size_t> blocks;
    for (std::size_t block = 1; block <= most; ++block) blocks.push_back(block);
    for (const std::size_t block : {log_reader::max_record, log_reader::max_record + 1, log_reader::max_record + 2})
        blocks.push_back(block);
    for (const std::size_t block : blocks)
        if (testing::AssertionResult same = same_games(read_log(log, block), whole); !same)
            return same << " in blocks of " << block << " bytes";
    return testing::AssertionSuccess();
}

// A round as the game logs it: the bet, its outcome and the balance after it.
std::string round_lines(int number, const std::string& stake, bool won, const std::string& paid,
                        const std::string& balance) {
    return "BETAMOUNT" + std::to_string(number) + ":" + stake + "\n" + (won ? "WON RS." : "LOST RS.") + paid +
           "\nAMOUNT: RS." + balance + "\n";
}

// The rounds of many rounds' numbers: bet numbers from `from` on, each a stake of 1 lost.
std::string lost_rounds(int from, int to, int balance) {
    std::string text;
    for (int n = from; n <= to; ++n) text += round_lines(n, "1", false, "1", std::to_string(balance - (n - from + 1)));
    return text;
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

class GameRounds : public testing::TestWithParam<rounds_case> {};

// Each game reads as its records say, with LF or CR LF line ends, whatever blocks the log comes
// in: read whole, where the rounds that the game writes are read a round at a time, and in
// blocks too small for a round, where each line is read alone. A second game ends the first,
// and empty lines after it, which are nothing, leave room for the longest round after every
// round of the first.
TEST_P(GameRounds, ReadAsTheirRecords) {
    const rounds_case& c = GetParam();
    const std::string log = "\nNAME:Asha\nAGE:30\nAMOUNT: RS.1000\n" + round_lines(1, "100", false, "100", "900") +
                            c.rounds + "\nNAME:Ravi\nAGE:22\nAMOUNT: RS.5\n" + std::string(128, '\n');
    for (const std::string& text : {log, with_crlf(log)}) {
        const read_back whole = read_log(text);
        ASSERT_EQ(whole.games.size(), 2U);
        const game_summary& g = whole.games[0];
        EXPECT_EQ(g.rounds, c.played);
        EXPECT_EQ(g.won, c.won);
        EXPECT_EQ(g.left, c.left);
        EXPECT_EQ(g.consistent, c.consistent);
        EXPECT_EQ(whole.skipped, c.skipped);
        EXPECT_TRUE(reads_alike_in_any_blocks(text));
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
    // The same amounts, written otherwise: leading zeros, up to and past the 15 digits that a
    // whole amount read as it is scanned may have, and a bet number past a count's 18.
    {"LeadingZeros", round_lines(2, "050", false, "50", "0850") + round_lines(3, "50", false, "050", "800"), 3, 0, 800,
     true, 0},
    {"BetNumberWithALeadingZero", round_lines(2, "50", false, "50", "850").insert(9, "0"), 2, 0, 850, true, 0},
    {"FifteenAndSixteenDigits",
     round_lines(2, "000000000000050", false, "0000000000000050", "000000000000850") +
         round_lines(3, "0000000000000050", false, "000000000000050", "0000000000000800"),
     3, 0, 800, true, 0},
    {"ABetNumberOfNineteenDigits", round_lines(2, "50", false, "50", "850").insert(9, std::string(18, '0')), 2, 0, 850,
     true, 0},
    {"AWholeAmountOfFifteenDigits",
     round_lines(2, "0", true, "0", "900") + "CURRENT AMOUNT IN HAND: RS.999999999999999\n", 2, 1, 999999999999999.0,
     false, 0},
    // A bet number past what a count holds makes its line no record, and an amount past 64
    // bits is read as its text, in a round as the game writes it as well.
    {"ARoundOfABetNumberPastACount", round_lines(2, "50", false, "50", "850").replace(9, 1, "9223372036854775808"), 2,
     0, 850, false, 1},
    {"ARoundOfABalancePastSixtyFourBits", round_lines(2, "50", false, "50", "18446744073709551616"), 2, 0,
     18446744073709551616.0, false, 0},
    {"AmountsOfNineteenAndTwentyDigits",
     round_lines(2, "0000000000000000050", false, "00000000000000000050", "0000000000000000850") +
         "CURRENT AMOUNT IN HAND: RS.99999999999999999999\n",
     2, 0, 1e20, false, 0},
    {"Fractions", round_lines(2, "0.5", false, "0.5", "899.5") + round_lines(3, "99.5", false, "99.5", "800"), 3, 0,
     800, true, 0},
    // Ten times a stake logged to six digits is not always the win logged to six digits, and a
    // balance after it is rounded too: they add up within the rounding.
    {"AWinOnAFractionalStake", round_lines(2, "1.23457", true, "12.3457", "912.346"), 2, 1, 912.346, true, 0},
    {"Exponents", round_lines(2, "5e1", false, "50", "8.5e2") + round_lines(3, "50", false, "5.0E+01", "800"), 3, 0,
     800, true, 0},
    // Rounds that do not add up, or come out of order.
    {"LostNotTheStake", round_lines(2, "50", false, "40", "860"), 2, 0, 860, false, 0},
    {"WonNotTenTimesTheStake", round_lines(2, "50", true, "400", "1300"), 2, 1, 1300, false, 0},
    {"WonNotTenTimesATinyStake", round_lines(2, "0.0001", true, "0.05", "900.05"), 2, 1, 900.05, false, 0},
    {"BalanceOff", round_lines(2, "50", false, "50", "851"), 2, 0, 851, false, 0},
    {"StakeAboveTheBalance", round_lines(2, "901", true, "9010", "9910"), 2, 1, 9910, false, 0},
    {"BetNumberSkipped", round_lines(3, "50", false, "50", "850"), 2, 0, 850, false, 0},
    {"BetNumberRepeated", round_lines(1, "50", false, "50", "850"), 2, 0, 850, false, 0},
    {"AfterTheClosingLine", "CURRENT AMOUNT IN HAND: RS.900\n" + round_lines(2, "50", false, "50", "850"), 2, 0, 850,
     false, 0},
    {"BetNumbersOfSevenAndEightDigits",
     round_lines(9999998, "1", false, "1", "899") + lost_rounds(9999999, 10000001, 899), 5, 0, 896, false, 0},
    // Lines that are no records among the rounds.
    {"AnOutcomeThatIsNoRecord", round_lines(2, "50", false, "50x", "850"), 1, 0, 850, false, 1},
    {"ANulInAnAmount", round_lines(2, "50", false, "50", std::string("85\0", 3)), 2, 0, 900, true, 1},
    {"ALabelCut", round_lines(2, "50", true, "500", "1400").replace(14, 4, "WONDER"), 1, 0, 1400, false, 1},
    // A CR alone ends a line: the stake is 5, and the 0 after it a line of its own.
    {"ACarriageReturnInAStake", "BETAMOUNT2:5\r0\nLOST RS.50\nAMOUNT: RS.850\n", 2, 0, 850, false, 1},
    {"LinesLikeRecordsThatAreNone",
     "BET2:50\nBETAMOUNT2=50\nBETAMOUNT:50\nBETAMOUNTx:50\nBETAMOUNT-2:50\nBETAMOUNT2x:50\nBETAMOUNT2:\n"
     "BETAMOUNT2:50:5\nBETAMOUNT99999999999999999999:50\nAGE:\nAGE:x\nAGE:30 years\nAGE:-30\nAGE:+30\n"
     "AMOUNT: RS.\nAMOUNT: RS.+5\nAMOUNT: RS. 5\nAMOUNT: RS.5 \nAMOUNT: RS.0x10\nAMOUNT: RS.5:\nAMOUNT: RS.abc\n"
     "AMOUNT:RS.5\nWON RS.\nLOST RS.--5\nNAME Guest\nLOSS RS.5\nWON\nCURRENT AMOUNT: RS.5\n"
     "BETAMOUNT9223372036854775808:50\n" +
         round_lines(2, "50", false, "50", "850"),
     2, 0, 850, true, 29},
    // A stake whose line is long, and more than 15 digits.
    {"AStakeOfManyLeadingZeros", round_lines(2, std::string(80, '0') + "50", false, "50", "850"), 2, 0, 850, true, 0},
    // Rounds laid out as the game writes them but for one line that is no record.
    {"ABetWithoutItsNumber", "BETAMOUNT:50\nLOST RS.50\nAMOUNT: RS.850\n", 2, 0, 850, false, 1},
    {"ABetWithoutItsSeparator", "BETAMOUNT2;50\nLOST RS.50\nAMOUNT: RS.850\n", 2, 0, 850, false, 1},
    {"ABetOfAnotherLabel", "BETAMOUNX2:50\nLOST RS.50\nAMOUNT: RS.850\n", 2, 0, 850, false, 1},
    {"ABetRunOnIntoItsOutcome", "BETAMOUNT2:50 LOST RS.50\nAMOUNT: RS.850\n", 1, 0, 850, false, 1},
    {"AnOutcomeOfAnotherLabel", "BETAMOUNT2:50\nLOSS RS.50\nAMOUNT: RS.850\n", 1, 0, 850, false, 1},
    {"AnOutcomeWithoutItsAmount", round_lines(2, "50", false, "", "850"), 1, 0, 850, false, 1},
    {"AnOutcomeLeftOut", "BETAMOUNT2:50\nAMOUNT: RS.850\n", 1, 0, 850, false, 0},
    {"ABalanceLeftOut", "BETAMOUNT2:50\nLOST RS.50\n" + round_lines(3, "50", false, "50", "800"), 3, 0, 800, false, 0},
    {"ANegativeStake", round_lines(2, "-50", false, "-50", "950"), 2, 0, 950, false, 0},
    {"ANegativeBalance", round_lines(2, "50", false, "50", "-50") + round_lines(3, "1", false, "1", "-51"), 3, 0, -51,
     false, 0},
    {"ATinyAmountIsNothing", round_lines(2, "1e-400", false, "0", "900"), 2, 0, 900, true, 0},
    // An amount that is no finite number makes its line no record, whatever its record.
    {"AmountsThatAreNoFiniteNumber",
     "BETAMOUNT2:1e999\nBETAMOUNT2:inf\nLOST RS.nan\nWON RS.1e400\nAMOUNT: RS.-1e999\nAMOUNT: RS.Infinity\n"
     "CURRENT AMOUNT IN HAND: RS.NaN\n" +
         round_lines(2, "50", false, "50", "850"),
     2, 0, 850, true, 7},
};

INSTANTIATE_TEST_SUITE_P(LogReader, GameRounds, testing::ValuesIn(game_rounds), by_row_name{});

struct line_ends_case {
    const char* name;
    std::string log;
    std::string as_lf;  // the same log as the game writes it, in LF
};

class LineEnds : public testing::TestWithParam<line_ends_case> {};

const std::string one_game = "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\n" + round_lines(1, "100", false, "100", "400") +
                             "CURRENT AMOUNT IN HAND: RS.400\n";
const std::string next_game = "\nNAME:Asha\nAGE:41\nAMOUNT: RS.1000\nCURRENT AMOUNT IN HAND: RS.1000\n";

// A line ends in LF, CR LF or a CR alone, and a byte-order mark at the start of any line is
// dropped, as editors leave them: such a log reads as the game's own, in any blocks.
TEST_P(LineEnds, ReadAsTheGamesOwn) {
    const line_ends_case& c = GetParam();
    EXPECT_TRUE(same_games(read_log(c.log), read_log(c.as_lf)));
    EXPECT_TRUE(reads_alike_in_any_blocks(c.log));
}

// Every line end of text, LF, made end.
std::string line_ends_as(const std::string& text, const std::string& end) {
    std::string out;
    for (const char c : text) out += c == '\n' ? end : std::string(1, c);
    return out;
}

const line_ends_case line_ends[] = {
    {"CrLf", with_crlf(one_game + next_game), one_game + next_game},
    {"CrAlone", line_ends_as(one_game + next_game, "\r"), one_game + next_game},
    {"Mixed",
     "\r\nNAME:Guest\rAGE:30\r\nAMOUNT: RS.500\nBETAMOUNT1:100\rLOST RS.100\r\nAMOUNT: RS.400\r" +
         line_ends_as(next_game, "\r"),
     "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\n" + next_game},
    // CR CR LF: a CR alone, then CR LF: an empty line between.
    {"CrBeforeCrLf", line_ends_as(one_game, "\r\r\n"), line_ends_as(one_game, "\n\n")},
    {"AByteOrderMarkAtTheStart", "\xEF\xBB\xBF" + one_game + next_game, one_game + next_game},
    // An editor that writes a byte-order mark, appending a game: the mark starts the game's empty
    // line, or its name's line, and the game is read all the same.
    {"AByteOrderMarkOnAnEmptyLine", one_game + "\xEF\xBB\xBF" + next_game, one_game + next_game},
    {"AByteOrderMarkOnANameMidFile",
     one_game + "\n\xEF\xBB\xBF" + next_game.substr(1) + "\xEF\xBB\xBF\r\n\xEF\xBB\xBFNAME:Ravi\r\n",
     one_game + next_game + "\nNAME:Ravi\n"},
    {"AByteOrderMarkOnEveryLine", "\xEF\xBB\xBF" + line_ends_as(one_game, "\n\xEF\xBB\xBF"), one_game},
    // One mark is dropped: a second is the line's own, which is then no record.
    {"TwoByteOrderMarks", one_game + "\xEF\xBB\xBF\xEF\xBB\xBF" + next_game, one_game + "#" + next_game},
    {"APartOfAByteOrderMark", one_game + "\xEF\xBB" + next_game, one_game + "#" + next_game},
    // The last line needs no line end, even after a CR.
    {"NoLineEndAtTheEnd", "\nNAME:Guest\rAGE:30\rAMOUNT: RS.500", "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\n"},
};

INSTANTIATE_TEST_SUITE_P(LogReader, LineEnds, testing::ValuesIn(line_ends), by_row_name{});

struct name_case {
    const char* name;
    std::string logged;
    std::string kept;
};

class Names : public testing::TestWithParam<name_case> {};

// A name is kept as a terminal may show it: what could steer the terminal or the text's
// direction one '?' each, and a tab a blank.
TEST_P(Names, KeptAsATerminalMayShowThem) {
    const name_case& c = GetParam();
    const read_back r = read_log("\nNAME:" + c.logged + "\nAGE:30\n");
    ASSERT_EQ(r.games.size(), 1U);
    EXPECT_EQ(r.games[0].name, c.kept);
}

const name_case name_cases[] = {
    {"Plain", "Mary Ann", "Mary Ann"},
    {"Empty", "", ""},
    {"ATab", "Mary\tAnn\t", "Mary Ann "},
    {"EscapesBelAndDel", "\x1b[2J\x1b]0;owned\x07Mal\x7f", "?[2J?]0;owned?Mal?"},
    {"C1Controls",
     "a\xc2\x9b"
     "b\x85",
     "a?b?"},
    {"LineAndParagraphSeparators",
     "a\xe2\x80\xa8"
     "b\xe2\x80\xa9",
     "a?b?"},
    // Each control that reorders the text after it, which the test's texts hold on purpose.
    {"BidiMarks",
     "a\xe2\x80\x8e"
     "b\xe2\x80\x8f"
     "c\xd8\x9c"
     "d",
     "a?b?c?d"},
    {"BidiEmbeddingsAndOverrides",
     // NOLINTNEXTLINE(misc-misleading-bidirectional)
     "\xe2\x80\xaa"
     "a\xe2\x80\xab"
     "b\xe2\x80\xac"
     "c\xe2\x80\xad"
     "d\xe2\x80\xae"
     "e",
     "?a?b?c?d?e"},
    {"BidiIsolates",
     // NOLINTNEXTLINE(misc-misleading-bidirectional)
     "\xe2\x81\xa6"
     "a\xe2\x81\xa7"
     "b\xe2\x81\xa8"
     "c\xe2\x81\xa9",
     "?a?b?c?"},
    // Their neighbours, and other text, stay as they are.
    {"NeighboursOfTheBidiControls", "\xe2\x80\x8d\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xd8\x9b",
     "\xe2\x80\x8d?\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xd8\x9b"},
    {"LettersOfOtherScripts", "Zo\xc3\xab \xe6\x97\xa5\xe6\x9c\xac \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d",
     "Zo\xc3\xab \xe6\x97\xa5\xe6\x9c\xac \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"},
    {"BytesThatAreNoUtf8", "\xff\xc4\xe2\x80", "\xff\xc4\xe2?"},
};

INSTANTIATE_TEST_SUITE_P(LogReader, Names, testing::ValuesIn(name_cases), by_row_name{});

// A line longer than any record keeps its start only, wherever the blocks cut it: a name is cut
// as the game cuts one typed, between characters, and anything else is one line skipped.
TEST(LogReader, ALongLineIsReadByItsStart) {
    // The name's character at max_name straddles it: the name is cut before it.
    const std::string name = std::string(max_name - 1, 'n') + "\xe6\x97\xa5" + std::string(5000, 'n');
    const std::string log = "\nNAME:" + name + "\nAGE:30\nAMOUNT: RS.500\n" + std::string(5000, 'g') +
                            "\r\nCURRENT AMOUNT IN HAND: RS.500\n";
    const read_back whole = read_log(log);
    ASSERT_EQ(whole.games.size(), 1U);
    EXPECT_EQ(whole.games[0].name, std::string(max_name - 1, 'n'));
    EXPECT_TRUE(whole.games[0].finished);
    EXPECT_EQ(whole.skipped, 1U);
    EXPECT_TRUE(reads_alike_in_any_blocks(log, 8));
    EXPECT_TRUE(reads_alike_in_any_blocks("\xEF\xBB\xBF" + log, 8));
}

// A record's line of 1100 bytes, as the manual says, is read; one of a byte more is no record,
// however it is cut. It is the same amount, with more leading zeros.
TEST(LogReader, RecordsAreAtMost1100Bytes) {
    ASSERT_EQ(log_reader::max_record, 1100U);
    const std::string game = "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\n";
    const auto closing = [](std::size_t length) {
        const std::string label = "CURRENT AMOUNT IN HAND: RS.";
        return label + std::string(length - label.size() - 3, '0') + "500";
    };
    for (const std::string& bom : {""s, "\xEF\xBB\xBF"s}) {
        const std::string longest = game + bom + closing(log_reader::max_record - bom.size()) + "\n";
        const read_back read = read_log(longest);
        ASSERT_EQ(read.games.size(), 1U);
        EXPECT_TRUE(read.games[0].finished);
        EXPECT_EQ(read.skipped, 0U);
        EXPECT_TRUE(reads_alike_in_any_blocks(longest, 8));

        const std::string too_long = game + bom + closing(log_reader::max_record + 1 - bom.size()) + "\n";
        const read_back skipped = read_log(too_long);
        ASSERT_EQ(skipped.games.size(), 1U);
        EXPECT_FALSE(skipped.games[0].finished);
        EXPECT_EQ(skipped.skipped, 1U);
        EXPECT_TRUE(reads_alike_in_any_blocks(too_long, 8));
    }
    // A bet's and an age's line alike.
    const std::string bet = "BETAMOUNT1:" + std::string(log_reader::max_record - 13, '0') + "50";
    EXPECT_EQ(read_log(game + bet + "\n").skipped, 0U);
    EXPECT_EQ(read_log(game + bet + "0\n").skipped, 1U);
    const std::string age = "AGE:" + std::string(log_reader::max_record - 6, '0') + "30";
    EXPECT_EQ(read_log(game + age + "\n").skipped, 0U);
    EXPECT_EQ(read_log(game + age + "0\n").skipped, 1U);
}

// A balance adds up within 1e-5 of the sum of the amounts it is reckoned from, the rounding of
// six digits, and no further.
TEST(LogReader, ABalanceAddsUpWithinTheRounding) {
    const auto consistent = [](const std::string& balance) {
        const read_back r = read_log(
            "\nNAME:Asha\nAGE:30\nAMOUNT: RS.40000\nBETAMOUNT1:999.95\nWON RS.9999.5\n"
            "AMOUNT: RS." +
            balance + "\n");
        return r.games.at(0).consistent;
    };
    // 49999.5 is due: 50000.5, 1 off of a sum of 100000 (40000, 9999.5 and itself), is just
    // within; 49998.5, 1 off of a sum a little smaller, is not.
    EXPECT_TRUE(consistent("49999.5"));
    EXPECT_TRUE(consistent("50000.5"));
    EXPECT_FALSE(consistent("49998.5"));
    EXPECT_FALSE(consistent("50000.6"));
}

// The youngest player the game lets in plays a game that adds up; one a year younger does not.
TEST(LogReader, AgesFromTheGamesLimit) {
    const auto consistent = [](int age) {
        return read_log("\nNAME:Asha\nAGE:" + std::to_string(age) + "\nAMOUNT: RS.0.5\n").games.at(0).consistent;
    };
    EXPECT_TRUE(consistent(play::min_age));
    EXPECT_TRUE(consistent(120));
    EXPECT_FALSE(consistent(play::min_age - 1));
    EXPECT_FALSE(consistent(0));
}

// A block of no bytes changes nothing, between the CR and the LF of one line end too.
TEST(LogReader, AnEmptyBlockChangesNothing) {
    const std::string log = "\nNAME:Guest\r\nAGE:30\r\nAMOUNT: RS.500\r\nCURRENT AMOUNT IN HAND: RS.500\r\n";
    read_back r;
    log_reader reader([&r](const game_summary& g) { r.games.push_back(g); });
    ASSERT_EQ(log[11], '\r');
    reader.feed("");
    reader.feed(std::string_view(log).substr(0, 12));
    reader.feed("");
    reader.feed(std::string_view(log).substr(12, 20));
    reader.feed("");
    reader.feed(std::string_view(log).substr(32));
    reader.finish();
    r.skipped = reader.skipped();
    EXPECT_TRUE(same_games(r, read_log(log)));
}

// However long a line, the reader keeps its first max_record + 1 bytes alone.
TEST(LogReader, KeepsTheStartOfALongLineOnly) {
    log_reader reader([](const game_summary&) {});
    const std::string block(4096, 'x');
    for (int i = 0; i < 100; ++i) {
        reader.feed(block);
        ASSERT_EQ(reader.carried(), log_reader::max_record + 1);
    }
    reader.feed("\n");
    EXPECT_EQ(reader.carried(), 0U);
    EXPECT_EQ(reader.skipped(), 1U);
}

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
played play_random_game(std::mt19937_64& gen, log_writer& writer, const std::string& name) {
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

// The log with each whole amount written as a decimal fraction ("400" as "400.0"): read as text
// where the whole amount is read as its digits are scanned. The ages and names stay.
std::string with_amounts_as_fractions(const std::string& log) {
    std::istringstream lines(log);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        // An amount follows the bet line's colon, and the point of every other amount's "RS.".
        const std::size_t before = line.find(line.starts_with("BETAMOUNT") ? ':' : '.');
        const bool whole = !line.starts_with("NAME:") && before != std::string::npos && before + 1 < line.size() &&
                           line.find_first_not_of("0123456789", before + 1) == std::string::npos;
        out += line + (whole ? ".0\n" : "\n");
    }
    return out;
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
// back as it was played, the same with its whole amounts written as fractions, and every
// player's totals are the sums of their games.
TEST(LogReader, GamesWrittenByTheLogReadBackAsPlayed) {
    std::mt19937_64 gen(26);
    const std::vector<std::string> names = {"Asha", "Guest", "Mary Ann", " ", "", "\xe6\x97\xa5\xe6\x9c\xac"};
    std::uniform_int_distribution<std::size_t> pick_name(0, names.size() - 1);
    for (int trial = 0; trial < 40; ++trial) {
        std::ostringstream log;
        log_writer writer(log);
        std::vector<played> games(std::uniform_int_distribution<std::size_t>(1, 30)(gen));
        for (played& p : games) p = play_random_game(gen, writer, names[pick_name(gen)]);

        std::vector<game_summary> read;
        log_players players(hash_key{1, 2});
        log_reader reader([&](const game_summary& g) {
            read.push_back(g);
            players.add(g);
        });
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
        const std::string as_fractions = with_amounts_as_fractions(text);
        ASSERT_NE(as_fractions, text);
        EXPECT_TRUE(same_games(read_log(as_fractions, block), read_log(text)));

        const std::map<std::string, player_summary> sums = totals(games);
        ASSERT_EQ(players.size(), sums.size());
        for (std::size_t place = 0; place < players.size(); ++place) {
            const player_summary& r = players[place];
            SCOPED_TRACE("trial " + std::to_string(trial) + ", player '" + r.name + "'");
            const player_summary& s = sums.at(r.name);
            EXPECT_EQ(r.games, s.games);
            EXPECT_EQ(r.rounds, s.rounds);
            EXPECT_EQ(r.won, s.won);
            // Each amount was logged to six significant digits.
            EXPECT_NEAR(r.deposited, s.deposited, 1e-5 * s.deposited);
            EXPECT_NEAR(r.left, s.left, 1e-5 * s.left);
            EXPECT_NEAR(r.net, s.left - s.deposited, 1e-5 * (s.left + s.deposited));
            EXPECT_TRUE(same_money(r.best, s.best)) << r.best << " " << s.best;
        }
    }
}

}  // namespace
}  // namespace guessinggame
