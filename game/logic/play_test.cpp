// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "game/testing/fixed_screens.h"
#include "game/testing/named_rows.h"

namespace guessinggame {
namespace {

// The rows are shown by name: gtest finds PrintTo here by argument-dependent lookup, unseen by tidy.
using guessinggame::PrintTo;  // NOLINT(misc-unused-using-decls)

std::string farewell_text(const std::string& balance) { return farewell_screen(balance); }

// The rules screen, as the player sees it, folded to "[rules]" in transcripts so that the
// dialogue around it reads. A rules screen that is not that text stays as it is, and fails.
std::string fold_rules(std::string s) {
    const std::string& rules_text = rules_screen();
    for (auto at = s.find(rules_text); at != std::string::npos; at = s.find(rules_text, at))
        s.replace(at, rules_text.size(), "[rules]");
    return s;
}

struct transcript {
    std::string console;  // rules screens folded
    std::string log;
};

// Plays one game in memory. wins are the winning numbers the draws give, in order.
transcript run(const std::string& input, const std::vector<int>& wins = {}, std::ostream* log_stream = nullptr) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream log;
    std::size_t next = 0;
    // Each clear of the console shows in the transcript as "[clear]".
    play p(
        in, out, log_stream ? *log_stream : log, [&] { out << "[clear]"; },
        [&] {
            if (next == wins.size()) {
                ADD_FAILURE() << "the game drew more numbers than the test scripted";
                return 0;
            }
            return wins[next++] - play::lowest;  // the raw value whose draw is this win
        });
    p.game();
    return {fold_rules(out.str()), log.str()};
}

// Pieces of the dialogue for a player named Guest.
const std::string registration =
    "\nPRESS \"ENTER\nEnter your name : \nEnter age : \n\nEnter Deposit money to play game : RS.";
// Every round opens on a console cleared twice: once by the round, once by the rules screen.
std::string round_start(const std::string& balance) {
    return "[clear][clear][rules]\n\ncurrent balance Rs-." + balance + "\n";
}
const std::string stake_prompt = "Guest,enter money to bet : RS.";
const std::string number_prompt = "Guess your number to bet between 1 to 20 :";
const std::string reenter = "\nRe-enter data\n ";
const std::string again = "\n\n-->Do you want to play again (y/n)? ";
std::string lost(const std::string& stake, int win, const std::string& balance) {
    return "Bad Luck this time !! You lost RS. " + stake + "\n\nThe winning number was : " + std::to_string(win) +
           "\n\nGuest, You have RS. " + balance + "\n";
}
std::string won(const std::string& amount, int win, const std::string& balance) {
    return "\n\nGood Luck!! You won RS." + amount + "\nThe winning number was : " + std::to_string(win) +
           "\n\nGuest, You have RS. " + balance + "\n";
}
const std::string header500 = "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\n";

struct dialogue {
    const char* name;
    std::string input;
    std::vector<int> wins;
    std::string console;
    std::string log;
};

class Dialogue : public testing::TestWithParam<dialogue> {};

TEST_P(Dialogue, ConsoleAndLogAreExact) {
    const dialogue& d = GetParam();
    const transcript t = run(d.input, d.wins);
    EXPECT_EQ(t.console, d.console);
    EXPECT_EQ(t.log, d.log);
}

const dialogue dialogues[] = {
    {"LossWinThenNo",
     "\nGuest\n30\n500\n100\n7\ny\n20\n7\nn\n",
     {3, 7},
     registration + round_start("500") + stake_prompt + number_prompt + lost("100", 3, "400") + again +
         round_start("400") + stake_prompt + number_prompt + won("200", 7, "600") + again + farewell_text("600"),
     header500 + "BETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\nBETAMOUNT2:20\nWON RS.200\nAMOUNT: RS.600\n"
                 "CURRENT AMOUNT IN HAND: RS.600\n"},
    {"DepositAskedUntilPositive",
     "\nGuest\n30\n0\n-5\n-5\n500\n10\n1\nn\n",
     {2},
     registration + "Deposit valid money : RS.Deposit valid money : RS.Deposit valid money : RS." + round_start("500") +
         stake_prompt + number_prompt + lost("10", 2, "490") + again + farewell_text("490"),
     header500 + "BETAMOUNT1:10\nLOST RS.10\nAMOUNT: RS.490\nCURRENT AMOUNT IN HAND: RS.490\n"},
    {"StakeLimits",
     "\nGuest\n30\n500\n600\n-1\n500\n9\ny\n0\n4\nn\n",
     {9, 1},
     registration + round_start("500") + stake_prompt + "Bet Money Should be lower than balance\n" + reenter +
         stake_prompt + "Bet Money Should not be negative\n" + reenter + stake_prompt + number_prompt +
         won("5000", 9, "5500") + again + round_start("5500") + stake_prompt + number_prompt + lost("0", 1, "5500") +
         again + farewell_text("5500"),
     header500 + "BETAMOUNT1:500\nWON RS.5000\nAMOUNT: RS.5500\nBETAMOUNT2:0\nLOST RS.0\nAMOUNT: RS.5500\n"
                 "CURRENT AMOUNT IN HAND: RS.5500\n"},
    {"NumberLimits",
     "\nGuest\n30\n500\n10\n0\n21\n-3\n1\nY\n10\n20\nN\n",
     {1, 19},
     registration + round_start("500") + stake_prompt + number_prompt +
         "Please check the number!! should be between 1 to 20\n" + reenter + number_prompt +
         "Please check the number!! should be between 1 to 20\n" + reenter + number_prompt +
         "Please check the number!! should be between 1 to 20\n" + reenter + number_prompt + won("100", 1, "600") +
         again + round_start("600") + stake_prompt + number_prompt + lost("10", 19, "590") + again +
         farewell_text("590"),
     header500 + "BETAMOUNT1:10\nWON RS.100\nAMOUNT: RS.600\nBETAMOUNT2:10\nLOST RS.10\nAMOUNT: RS.590\n"
                 "CURRENT AMOUNT IN HAND: RS.590\n"},
    {"YesContinues",
     "\nGuest\n30\n500\n100\n7\nyes\n50\n7\nx\n",
     {3, 3},
     registration + round_start("500") + stake_prompt + number_prompt + lost("100", 3, "400") + again +
         round_start("400") + stake_prompt + "Please enter a number\n" + reenter + stake_prompt + number_prompt +
         lost("50", 3, "350") + again + farewell_text("350"),
     header500 + "BETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\nBETAMOUNT2:50\nLOST RS.50\nAMOUNT: RS.350\n"
                 "CURRENT AMOUNT IN HAND: RS.350\n"},
    // An amount out of range is no number either.
    {"NotANumber",
     "\nGuest\nthirty\n30\nlots\n500\nten rupees\n1e400\n10\nseven\n99999999999\n7\nn\n",
     {7},
     "\nPRESS \"ENTER\nEnter your name : \nEnter age : Please enter a number\nEnter age : \n\n"
     "Enter Deposit money to play game : RS.Please enter a number\nEnter Deposit money to play game : RS." +
         round_start("500") + stake_prompt + "Please enter a number\n" + reenter + stake_prompt +
         "Please enter a number\n" + reenter + stake_prompt + number_prompt + "Please enter a number\n" + reenter +
         number_prompt + "Please enter a number\n" + reenter + number_prompt + won("100", 7, "600") + again +
         farewell_text("600"),
     header500 + "BETAMOUNT1:10\nWON RS.100\nAMOUNT: RS.600\nCURRENT AMOUNT IN HAND: RS.600\n"},
    {"MoneyStaysFinite",
     "\nGuest\n30\n1e308\n1.5e307\n1.5e307\n20\ny\n1.6e308\n1e307\n1e306\n1\nn\n",
     {20, 2},
     registration + "Deposit valid money : RS." + round_start("1.5e+307") + stake_prompt + number_prompt +
         won("1.5e+308", 20, "1.65e+308") + again + round_start("1.65e+308") + stake_prompt +
         "Bet Money is too large to win\n" + reenter + stake_prompt + "Bet Money is too large to win\n" + reenter +
         stake_prompt + number_prompt + lost("1e+306", 2, "1.64e+308") + again + farewell_text("1.64e+308"),
     "\nNAME:Guest\nAGE:30\nAMOUNT: RS.1.5e+307\nBETAMOUNT1:1.5e+307\nWON RS.1.5e+308\nAMOUNT: RS.1.65e+308\n"
     "BETAMOUNT2:1e+306\nLOST RS.1e+306\nAMOUNT: RS.1.64e+308\nCURRENT AMOUNT IN HAND: RS.1.64e+308\n"},
    {"NonZeroBalancePlaysOn",
     "\nGuest\n30\n0.75\n0.25\n3\nn\n",
     {4},
     registration + round_start("0.75") + stake_prompt + number_prompt + lost("0.25", 4, "0.5") + again +
         farewell_text("0.5"),
     "\nNAME:Guest\nAGE:30\nAMOUNT: RS.0.75\nBETAMOUNT1:0.25\nLOST RS.0.25\nAMOUNT: RS.0.5\n"
     "CURRENT AMOUNT IN HAND: RS.0.5\n"},
    // 0.3 - 0.1 - 0.1 is 0.09999999999999998, shown as 0.1: a stake of 0.1 is the whole balance.
    {"StakeOfTheWholeBalanceAfterFractionalPlay",
     "\nGuest\n30\n0.3\n0.1\n1\ny\n0.1\n1\ny\n0.100001\n0.1\n1\n",
     {2, 2, 2},
     registration + round_start("0.3") + stake_prompt + number_prompt + lost("0.1", 2, "0.2") + again +
         round_start("0.2") + stake_prompt + number_prompt + lost("0.1", 2, "0.1") + again + round_start("0.1") +
         stake_prompt + "Bet Money Should be lower than balance\n" + reenter + stake_prompt + number_prompt +
         lost("0.1", 2, "0") + "You have no money to play " + farewell_text("0"),
     "\nNAME:Guest\nAGE:30\nAMOUNT: RS.0.3\nBETAMOUNT1:0.1\nLOST RS.0.1\nAMOUNT: RS.0.2\nBETAMOUNT2:0.1\n"
     "LOST RS.0.1\nAMOUNT: RS.0.1\nBETAMOUNT3:0.1\nLOST RS.0.1\nAMOUNT: RS.0\nCURRENT AMOUNT IN HAND: RS.0\n"},
    {"NegativeZeroIsTheStakeZero",
     "\nGuest\n30\n500\n-0\n4\nn\n",
     {2},
     registration + round_start("500") + stake_prompt + number_prompt + lost("0", 2, "500") + again +
         farewell_text("500"),
     header500 + "BETAMOUNT1:0\nLOST RS.0\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n"},
    // An amount ends where its form does: what follows is the next answer's.
    {"SignAfterTheDepositIsTheStake",
     "\nGuest\n30\n500-1\n10\n7\nn\n",
     {7},
     registration + round_start("500") + stake_prompt + "Bet Money Should not be negative\n" + reenter + stake_prompt +
         number_prompt + won("100", 7, "600") + again + farewell_text("600"),
     header500 + "BETAMOUNT1:10\nWON RS.100\nAMOUNT: RS.600\nCURRENT AMOUNT IN HAND: RS.600\n"},
    // An answer of more than 4096 characters is no number, though its digits would be one.
    {"AnswersOfMoreThan4096CharactersAreNoNumber",
     "\nGuest\n30\n" + std::string(4096, '0') + "5\n" + std::string(4095, '0') + "5\n",
     {},
     registration + "Please enter a number\nEnter Deposit money to play game : RS." + round_start("5") +
         "Guest,enter money to bet : RS." + farewell_text("5"),
     "\nNAME:Guest\nAGE:30\nAMOUNT: RS.5\nCURRENT AMOUNT IN HAND: RS.5\n"},
    // End of input at each prompt.
    {"EndAtPressEnter", "", {}, "\nPRESS \"ENTER\n", ""},
    {"EndAtName", "\n", {}, "\nPRESS \"ENTER\nEnter your name : ", ""},
    {"EndAtAge", "\nGuest\n", {}, "\nPRESS \"ENTER\nEnter your name : \nEnter age : ", ""},
    {"EndAfterAWordAtAge", "\nGuest\nold", {}, "\nPRESS \"ENTER\nEnter your name : \nEnter age : ", ""},
    {"EndAtDeposit", "\nGuest\n30\n", {}, registration, ""},
    {"EndAtStakeClosesTheGame",
     "\nGuest\n30\n500\n",
     {},
     registration + round_start("500") + stake_prompt + farewell_text("500"),
     header500 + "CURRENT AMOUNT IN HAND: RS.500\n"},
    {"EndAtPlayAgain",
     "\nGuest\n30\n500\n100\n7",
     {3},
     registration + round_start("500") + stake_prompt + number_prompt + lost("100", 3, "400") + again +
         farewell_text("400"),
     header500 + "BETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\nCURRENT AMOUNT IN HAND: RS.400\n"},
};

INSTANTIATE_TEST_SUITE_P(Play, Dialogue, testing::ValuesIn(dialogues), by_row_name{});

TEST(Play, TextBeforeEnterBecomesTheName) {
    // Only the first character answers the press-enter prompt.
    const transcript t = run("xMary Ann Smith \n40\n100\n", {});
    EXPECT_EQ(t.log, "\nNAME:Mary Ann Smith \nAGE:40\nAMOUNT: RS.100\nCURRENT AMOUNT IN HAND: RS.100\n");
    EXPECT_NE(t.console.find("Mary Ann Smith ,enter money to bet : RS."), std::string::npos);
}

// A name reaches the console and the log with what could steer a terminal or forge a line of
// the log masked, broken UTF-8 among it.
TEST(Play, NamesAreShownAndLoggedMasked) {
    const struct {
        std::string typed;
        std::string shown;
    } cases[] = {
        {"Eve\x1b[2J\rCURRENT AMOUNT IN HAND: RS.999", "Eve?[2J?CURRENT AMOUNT IN HAND: RS.999"},
        {"Eve\xC2\x85NAME:Mallory", "Eve?NAME:Mallory"},
        {"A\xE2\xC0\x80"
         "B",
         "A\xE2\xC0?B"},  // a second byte past the range of a three-byte character
        {"A\xF0\xC0\x80\x80"
         "B",
         "A\xF0\xC0??B"},  // and of a four-byte one
    };
    for (const auto& c : cases) {
        const transcript t = run("\n" + c.typed + "\n30\n500\n", {});
        EXPECT_EQ(t.log, "\nNAME:" + c.shown + "\nAGE:30\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n")
            << testing::PrintToString(c.typed);
        EXPECT_NE(t.console.find(c.shown + ",enter money to bet : RS."), std::string::npos)
            << testing::PrintToString(c.typed);
    }
}

TEST(Play, EveryAnswerButYesEndsTheGame) {
    for (const char answer : std::string("nNx1?-q")) {
        const transcript t = run(std::string("\nGuest\n30\n500\n1\n1\n") + answer + "\n10\n5\n", {2, 2});
        EXPECT_EQ(t.log, header500 + "BETAMOUNT1:1\nLOST RS.1\nAMOUNT: RS.499\nCURRENT AMOUNT IN HAND: RS.499\n")
            << answer;
    }
}

TEST(Play, BetNumbersCountTheRoundsOfOneGame) {
    std::string input = "\nGuest\n30\n500\n";
    for (int round = 0; round < 12; ++round) input += "1\n5\ny\n";
    const transcript t = run(input, std::vector<int>(12, 6));
    for (int n = 1; n <= 12; ++n)
        EXPECT_NE(t.log.find("BETAMOUNT" + std::to_string(n) + ":1\n"), std::string::npos) << n;
    EXPECT_EQ(t.log.find("BETAMOUNT13"), std::string::npos);
    EXPECT_NE(t.log.find("CURRENT AMOUNT IN HAND: RS.488\n"), std::string::npos);
}

TEST(Play, ALogThatFailsChangesNothingOnTheConsole) {
    const std::string input = "\nGuest\n30\n500\n100\n7\ny\n20\n7\nn\n";
    std::ofstream broken;  // never opened, as when guess.txt cannot be created
    const transcript with_log = run(input, {3, 7});
    const transcript without = run(input, {3, 7}, &broken);
    EXPECT_EQ(without.console, with_log.console);
}

// The answers of a game of 300 rounds of stake 1 on 7, typed ahead on one line after the
// registration, as a player types ahead or a script pipes them. Each draw below loses.
const std::string typed_ahead = [] {
    std::string input = "\nGuest\n30\n500\n";
    for (int round = 0; round < 300; ++round) input += "1 7 y ";
    return input + "\n";
}();
const std::string two_lost =
    header500 + "BETAMOUNT1:1\nLOST RS.1\nAMOUNT: RS.499\nBETAMOUNT2:1\nLOST RS.1\nAMOUNT: RS.498\n";
const std::string three_lost = two_lost + "BETAMOUNT3:1\nLOST RS.1\nAMOUNT: RS.497\n";

// A console that takes its first `room` bytes, then nothing: a write that it does not take
// whole is its last. It counts what it is given after that.
class console_with_room : public std::streambuf {
public:
    explicit console_with_room(std::size_t room) : room_(room) {}
    [[nodiscard]] std::size_t offered_after_lost() const { return offered_after_lost_; }

protected:
    std::streamsize xsputn(const char* /*s*/, std::streamsize n) override {
        if (lost_) {
            offered_after_lost_ += static_cast<std::size_t>(n);
            return 0;
        }
        const auto taken = std::min(room_, static_cast<std::size_t>(n));
        room_ -= taken;
        lost_ = taken < static_cast<std::size_t>(n);
        return static_cast<std::streamsize>(taken);
    }
    int_type overflow(int_type c) override {
        const char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }

private:
    std::size_t room_;
    bool lost_ = false;
    std::size_t offered_after_lost_ = 0;
};

// Where a game's console takes no more: the text it takes, as much of the whole game's console
// as comes before the k-th time that `at` is shown in it (less a byte where `less` says so),
// and the log then.
struct lost_console {
    const char* name;
    std::string at;
    int k;  // 0: the console takes nothing at all
    bool less;
    std::string log;
};

class ConsoleLost : public testing::TestWithParam<lost_console> {};

// A console that can no longer be written ends the game at its next question, however much of
// the input is there: the question whose prompt it did not take is still answered (the stake
// is logged, but never settled), the round under way is settled, and nothing more is given to
// the lost console.
TEST_P(ConsoleLost, EndsTheGameAtItsNextQuestion) {
    const lost_console& c = GetParam();
    std::ostringstream whole;
    {
        std::istringstream in(typed_ahead);
        std::ostringstream log;
        play p(
            in, whole, log, [] {}, [] { return 0; });
        p.game();
    }
    std::size_t room = 0;
    for (int k = 0; k < c.k; ++k) room = whole.str().find(c.at, k == 0 ? 0 : room + 1);
    ASSERT_NE(room, std::string::npos);
    if (c.less) --room;
    console_with_room lost(room);
    std::ostream console(&lost);
    std::istringstream in(typed_ahead);
    std::ostringstream log;
    play p(
        in, console, log, [] {}, [] { return 0; });
    p.game();
    EXPECT_TRUE(console.bad());
    EXPECT_EQ(lost.offered_after_lost(), 0U);
    EXPECT_EQ(log.str(), c.log);
}

const lost_console lost_consoles[] = {
    {"TakingNothing", "", 0, false, ""},
    {"UpToTheThirdStakePrompt", stake_prompt, 3, false, two_lost + "BETAMOUNT3:1\nCURRENT AMOUNT IN HAND: RS.498\n"},
    {"ShortOfTheThirdStakePrompt", stake_prompt, 3, true, two_lost + "CURRENT AMOUNT IN HAND: RS.498\n"},
    {"InTheThirdOutcome", "Bad Luck", 3, false, three_lost + "CURRENT AMOUNT IN HAND: RS.497\n"},
};

INSTANTIATE_TEST_SUITE_P(Play, ConsoleLost, testing::ValuesIn(lost_consoles), by_row_name{});

// A console that notes an interruption when it is given a prompt for the k-th time, as when
// the player presses Ctrl-C while that prompt waits.
class interrupting_console : public std::stringbuf {
public:
    interrupting_console(std::string prompt, int k) : prompt_(std::move(prompt)), left_(k) {}
    [[nodiscard]] bool interrupted() const { return left_ == 0; }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (std::string_view(s, static_cast<std::size_t>(n)) == prompt_ && left_ > 0) --left_;
        return std::stringbuf::xsputn(s, n);
    }

private:
    std::string prompt_;
    int left_;
};

struct interruption {
    const char* name;
    std::string prompt;
    int k;
    std::string log;
    std::string farewell;  // the balance in it; empty when there is none
};

class Interrupted : public testing::TestWithParam<interruption> {};

// An interruption ends the game before its next question, as the end of input would, though
// the answers typed ahead would play the game on: the answer to the question it came at is
// still taken, and a stake taken is logged but not settled.
TEST_P(Interrupted, EndsTheGameAtItsNextQuestion) {
    const interruption& c = GetParam();
    interrupting_console watching(c.prompt, c.k);
    std::ostream console(&watching);
    std::istringstream in(typed_ahead);
    std::ostringstream log;
    play p(
        in, console, log, [] {}, [] { return 0; }, [&watching] { return watching.interrupted(); });
    p.game();
    EXPECT_EQ(log.str(), c.log);
    // No question follows the one that the interruption came at.
    const std::string& all = watching.str();
    std::size_t at = 0;
    for (int k = 0; k < c.k && at != std::string::npos; ++k) at = all.find(c.prompt, k == 0 ? 0 : at + 1);
    ASSERT_NE(at, std::string::npos) << all;
    const std::string after = all.substr(at + c.prompt.size());
    for (const std::string& question :
         {std::string("Enter your name : "), std::string("Enter age : "),
          std::string("Enter Deposit money to play game : RS."), stake_prompt, number_prompt, again})
        EXPECT_EQ(after.find(question), std::string::npos) << question << " asked after the interruption:\n" << after;
    const std::string shown = fold_rules(all);
    if (c.farewell.empty())
        EXPECT_EQ(shown.find(farewell_line()), std::string::npos) << shown;
    else
        EXPECT_TRUE(shown.ends_with(farewell_text(c.farewell))) << shown;
}

const interruption interruptions[] = {
    {"AtTheEnter", "\nPRESS \"ENTER\n", 1, "", ""},
    {"AtTheName", "Enter your name : ", 1, "", ""},
    {"AtTheAge", "Enter age : ", 1, "", ""},
    {"AtTheThirdStake", stake_prompt, 3, two_lost + "BETAMOUNT3:1\nCURRENT AMOUNT IN HAND: RS.498\n", "498"},
    {"AtTheThirdNumber", number_prompt, 3, three_lost + "CURRENT AMOUNT IN HAND: RS.497\n", "497"},
    {"AtTheThirdPlayAgain", again, 3, three_lost + "CURRENT AMOUNT IN HAND: RS.497\n", "497"},
};

INSTANTIATE_TEST_SUITE_P(Play, Interrupted, testing::ValuesIn(interruptions), by_row_name{});

// The balance as the player sees it can be staked by typing it; anything written otherwise
// that is above the balance stays above it.
TEST(Play, AStakeThatReadsAsTheBalanceIsTheWholeBalance) {
    const double point_three = 0.1 + 0.2;  // 0.30000000000000004, shown as 0.3
    const struct {
        double balance;
        double typed;
        double stake;
    } cases[] = {
        {500, 100, 100},
        {500, 500, 500},
        {500, 500.5, 500.5},                      // shown as 500.5: above the balance
        {point_three, 0.3, 0.3},                  // below the balance: itself
        {0.3 - 0.1 - 0.1, 0.1, 0.3 - 0.1 - 0.1},  // 0.09999999999999998, shown as 0.1
        {0.1, 0.100001, 0.100001},                // shown as 0.100001: refused later
        {0.1, 0.1000001, 0.1},                    // shown as 0.1, as the balance is
        {1234567, 1234570, 1234567},              // both shown as 1.23457e+06
        {1234567, 1234580, 1234580},              // 1.23458e+06
        {5.55112e-17, 5.55112e-17, 5.55112e-17},
        {point_three - 0.3, 5.55112e-17, point_three - 0.3},  // 5.551115123125783e-17
        {500, -0.0, 0},
        {0, -0.0, 0},
        {500, -1, -1},  // refused later
    };
    for (const auto& c : cases) {
        const double stake = play::stake_of(c.balance, c.typed);
        EXPECT_EQ(stake, c.stake) << c.balance << " " << c.typed;
        EXPECT_FALSE(std::signbit(stake) && stake == 0) << c.balance << " " << c.typed;
    }
}

// The draw is fair over the numbers a player may bet on: any run of as many raw values as there
// are numbers draws each of them once, at either end of the generator's range, and the number
// drawn is the one the game shows and pays.
TEST(Play, EachRunOfRawValuesDrawsEveryNumberOnce) {
    constexpr int count = play::highest - play::lowest + 1;
    for (const int first : {0, 7, std::numeric_limits<int>::max() - count + 1}) {
        std::string input = "\nGuest\n30\n500\n";
        for (int k = 0; k < count; ++k) input += "1\n" + std::to_string(play::lowest) + "\ny\n";
        std::istringstream in(input);
        std::ostringstream out;
        std::ostringstream log;
        int next = 0;
        play p(
            in, out, log, [] {}, [&] { return first + next++; });
        p.game();
        const std::string console = out.str();
        const std::string shown = "The winning number was : ";
        std::vector<int> drawn;
        for (auto at = console.find(shown); at != std::string::npos; at = console.find(shown, at + 1))
            drawn.push_back(std::stoi(console.substr(at + shown.size())));
        ASSERT_EQ(drawn.size(), std::size_t{count}) << first;
        std::vector<int> numbers(drawn);
        std::sort(numbers.begin(), numbers.end());
        for (int k = 0; k < count; ++k) EXPECT_EQ(numbers[static_cast<std::size_t>(k)], play::lowest + k) << first;
        // One win, of payout times the stake, in the round that drew the number bet on.
        const auto won = std::find(drawn.begin(), drawn.end(), play::lowest) - drawn.begin();
        EXPECT_NE(
            log.str().find("BETAMOUNT" + std::to_string(won + 1) + ":1\nWON RS." + std::to_string(play::payout) + "\n"),
            std::string::npos)
            << first;
        EXPECT_EQ(log.str().find("WON RS."), log.str().rfind("WON RS.")) << first;
    }
}

TEST(Play, AFloodedNameKeepsItsFirstKilobyte) {
    const std::string name(1024, 'n');
    const transcript t = run("\n" + name + std::string(100000, 'x') + "\n30\n500\n", {});
    EXPECT_EQ(t.log, "\nNAME:" + name + "\nAGE:30\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n");
    EXPECT_NE(t.console.find(name + ",enter money to bet : RS."), std::string::npos);
}

}  // namespace
}  // namespace guessinggame
