// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The dialogue of the built game, end to end: at a pseudo-terminal, on pipes, killed at a
// prompt, and held open at its end with --hold.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

#include "game/testing/gamecheck.h"
#include "game/tests/process.h"

namespace guessinggame {
namespace {

// The rows are shown by name: gtest finds PrintTo here by argument-dependent lookup, unseen by tidy.
using guessinggame::PrintTo;  // NOLINT(misc-unused-using-decls)

struct terminal_type {
    const char* name;
    const char* term;   // TERM's value; null for TERM unset
    std::string clear;  // what the terminal's description says clears it; empty for none
};

class AtATerminal : public testing::WithParamInterface<terminal_type>, public Process {};

// The console is cleared as TERM's terminfo description says, before each rules screen and at
// no other time; a terminal without a clear, or no TERM, gets no control sequence at all.
TEST_P(AtATerminal, EveryRulesScreenStartsOnAConsoleClearedAsTheTerminalSays) {
    const terminal_type& c = GetParam();
    pty terminal = open_pty(0);
    ASSERT_TRUE(terminal.slave.is_open());

    const pid_t pid = start({.in = terminal.slave.get(),
                             .out = terminal.slave.get(),
                             .err = terminal.slave.get(),
                             .new_session = true,
                             .env = {c.term != nullptr ? std::string("TERM=") + c.term : "TERM"}});
    terminal.slave.reset();
    const std::string input = "\nGuest\n30\n500\n10\n21\n5\ny\n10\n5\nn\n";
    ASSERT_EQ(send(terminal.master.get(), input), 0);
    const std::string screen = read_from(terminal.master.get());
    terminal.master.reset();
    EXPECT_TRUE(ends_as(wait_for(pid), std::nullopt));

    const std::size_t rules = count(screen, rules_title());
    EXPECT_EQ(rules, 2U) << screen;
    // Each is the whole rules screen; the terminal turns each line feed into a carriage return
    // and a line feed.
    const std::string rules_shown = with_crlf(rules_screen());
    EXPECT_EQ(count(screen, rules_shown), rules) << screen;
    if (c.clear.empty()) {
        EXPECT_EQ(screen.find('\x1b'), std::string::npos) << screen;
        return;
    }
    EXPECT_EQ(count(screen, c.clear + rules_shown), rules) << screen;
    // Nothing is cleared before the first round, and the farewell is not cleared away.
    EXPECT_GT(screen.find(c.clear), screen.find("Enter Deposit money"));
    EXPECT_LT(screen.rfind(c.clear), screen.find(farewell_line()));
}

const terminal_type terminal_types[] = {
    {"Xterm", "xterm", "\x1b[H\x1b[2J"},
    {"Dumb", "dumb", ""},
    {"TermUnset", nullptr, ""},
    {"UnknownType", "no-such-terminal-type", ""},
};

INSTANTIATE_TEST_SUITE_P(Process, AtATerminal, testing::ValuesIn(terminal_types), by_row_name{});

TEST_F(Process, AGameKilledAtThePlayAgainPromptKeepsItsLog) {
    piped game = start_piped();
    const std::string input = "\nGuest\n30\n500\n100\n" + losing_guess() + "\n";
    ASSERT_EQ(send(game.input.get(), input), 0);
    const std::string shown = read_from(game.output.get(), again_prompt);
    ASSERT_NE(shown.find(again_prompt), std::string::npos) << shown;

    kill(game.pid, SIGKILL);
    EXPECT_TRUE(ends_as(wait_for(game.pid), SIGKILL));
    EXPECT_EQ(log_text(), header500 + "BETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\n");
}

// The first prompt is out before the game waits for its first answer, though no input has come.
TEST_F(Process, TheFirstPromptShowsBeforeAnyInputComes) {
    piped game = start_piped();
    const std::string shown = read_from(game.output.get(), "PRESS \"ENTER\n");
    EXPECT_NE(shown.find("PRESS \"ENTER\n"), std::string::npos) << shown;
    ASSERT_EQ(send(game.input.get(), "\nKid\n17\n"), 0);
    game.input.reset();
    (void)read_from(game.output.get());
    EXPECT_TRUE(ends_as(wait_for(game.pid), std::nullopt));
}

// With --hold the game ends on a prompt that waits for an Enter typed after it, so that a
// window opened for the game keeps its last screen; not after an interruption, nor once its
// console is lost, though its input stays open.
struct held {
    const char* name;
    std::string input;   // all the game gets before it should wait
    std::string last{};  // what the game shows last before the hold, or before the interruption
    bool interrupted = false;
    bool console_lost = false;  // standard output is /dev/full
};

class Held : public testing::WithParamInterface<held>, public Process {};

TEST_P(Held, WaitsForEnterWhereSomebodyIsThere) {
    const held& c = GetParam();
    const std::string prompt = "\nPress Enter to close this window. ";
    pipe_ends to_game = make_pipe();
    pipe_ends from_game = make_pipe();
    const descriptor full(c.console_lost ? open("/dev/full", O_WRONLY | O_CLOEXEC) : -1);
    ASSERT_TRUE(to_game.read.is_open() && from_game.read.is_open() && (full.is_open() || !c.console_lost));
    // The input is in the pipe before the game starts: a game that ends at once, as one whose
    // console is lost does, may be gone before a write made after its start.
    ASSERT_EQ(send(to_game.write.get(), c.input), 0);
    const pid_t pid = start({.in = to_game.read.get(),
                             .out = c.console_lost ? full.get() : from_game.write.get(),
                             .err = from_game.write.get(),
                             .args = {"--hold"}});
    to_game.read.reset();
    from_game.write.reset();
    std::string shown;
    if (c.interrupted) {
        shown = read_from(from_game.read.get(), c.last);
        kill(pid, SIGTERM);
    } else if (!c.console_lost) {
        shown = read_from(from_game.read.get(), c.last + prompt);
        ASSERT_NE(shown.find(c.last + prompt), std::string::npos) << shown;
        // Nothing but an Enter, or the end of the input, can end the wait: the game, its prompt
        // shown, sleeps waiting on its input (in a poll or a read), and has not ended.
        const auto waits_for_input = [pid] {
            return waits_in(proc_of(pid), "poll") || waits_in(proc_of(pid), "pipe_read");
        };
        EXPECT_TRUE(eventually(waits_for_input)) << "the game does not wait for input";
        EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the game ended without waiting for Enter";
        ASSERT_EQ(send(to_game.write.get(), "\n"), 0);
    }
    shown += read_from(from_game.read.get());
    EXPECT_TRUE(
        ends_as(wait_for(pid), c.interrupted ? std::optional<int>(SIGTERM) : std::nullopt, c.console_lost ? 1 : 0));
    if (c.console_lost)
        EXPECT_EQ(shown, "guessinggame: standard output: No space left on device\n");
    else
        EXPECT_EQ(shown.find(prompt) != std::string::npos, !c.interrupted) << shown;
}

const held holds[] = {
    // The play-again answer's line ends before the prompt: its rest is no Enter.
    {.name = "AfterTheFarewell",
     .input = "\nGuest\n30\n500\n100\n" + losing_guess() + "\nn\n",
     .last = farewell_screen("400")},
    // The play-again answer's line ends with it, and the Enter comes on its own.
    {.name = "AfterAnAnswerThatEndsItsInput",
     .input = "\nGuest\n30\n500\n100\n" + losing_guess() + "\nn",
     .last = farewell_screen("400")},
    {.name = "AfterTheAgeRefusal", .input = "\nKid\n17\n", .last = "You have to be 18 years old or older to play"},
    {.name = "NotAfterAnInterruption", .input = "\nGuest\n30\n500\n", .last = stake_prompt, .interrupted = true},
    // Nobody reads the prompt: the game ends as its input would end it, without waiting.
    {.name = "NotOnceTheConsoleIsLost",
     .input = "\nGuest\n30\n500\n100\n" + losing_guess() + "\nn\n",
     .console_lost = true},
};

INSTANTIATE_TEST_SUITE_P(Process, Held, testing::ValuesIn(holds), by_row_name{});

}  // namespace
}  // namespace guessinggame
