// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The built game interrupted: by the keys that end it at a terminal, by signals at its prompts
// and at random moments, as a namespace's first process, and while it waits on its console.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/testing/gamecheck.h"
#include "game/tests/process.h"

namespace guessinggame {
namespace {

// The rows are shown by name: gtest finds PrintTo here by argument-dependent lookup, unseen by tidy.
using guessinggame::PrintTo;  // NOLINT(misc-unused-using-decls)

// One key typed at the terminal, and the text the screen is then read up to (to its end, when
// empty): the terminal's echo of the key, or what the game shows on it.
struct keystroke {
    std::string typed;
    std::string until;
};

// Keys typed at a terminal once the game asks for the first stake, and how the game then ends.
struct typed_keys {
    const char* name;
    std::vector<keystroke> keys;
    std::vector<std::string> shown;  // each somewhere on the screen
    std::optional<int> dies_of;      // a signal; when unset, the game exits with status 0
    std::string log;
};

class TypedAtATerminal : public testing::WithParamInterface<typed_keys>, public Process {};

// The keys that end a game at a terminal end it there, with the farewell shown and the log closed.
TEST_P(TypedAtATerminal, EndTheGame) {
    const typed_keys& c = GetParam();
    pty terminal = open_pty(O_NOCTTY);
    ASSERT_TRUE(terminal.slave.is_open());
    const int slave = terminal.slave.get();
    const pid_t pid = start({.in = slave, .out = slave, .err = slave, .new_session = true});
    terminal.slave.reset();
    ASSERT_EQ(send(terminal.master.get(), "\nGuest\n30\n500\n"), 0);
    std::string screen = read_from(terminal.master.get(), stake_prompt);
    ASSERT_NE(screen.find(stake_prompt), std::string::npos) << screen;
    for (const keystroke& key : c.keys) {
        ASSERT_EQ(send(terminal.master.get(), key.typed), 0);
        screen += read_from(terminal.master.get(), key.until);
    }
    terminal.master.reset();
    EXPECT_TRUE(ends_as(wait_for(pid), c.dies_of));
    for (const std::string& text : c.shown) EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
    EXPECT_EQ(log_text(), c.log);
}

const typed_keys typed_at_a_terminal[] = {
    // Ctrl-D after typing a stake hands the game "100" without a line feed, then a second Ctrl-D
    // ends the input: the stake is taken, and the game ends at the number prompt.
    {"EndOfInput",
     {{"100\x04", "100"}, {"\x04", ""}},  // the terminal's end-of-file character
     {"Guess your number to bet between 1 to 20 :", farewell_line() + "500"},
     std::nullopt,
     header500 + "BETAMOUNT1:100\nCURRENT AMOUNT IN HAND: RS.500\n"},
    {"CtrlC",
     {{"\x03", ""}},  // the terminal's interrupt character
     {farewell_line() + "500"},
     SIGINT,
     header500 + "CURRENT AMOUNT IN HAND: RS.500\n"},
};

INSTANTIATE_TEST_SUITE_P(Process, TypedAtATerminal, testing::ValuesIn(typed_at_a_terminal), by_row_name{});

struct interruption {
    const char* name;
    int sig;
    std::string input;    // brings the game to the prompt
    std::string prompt;   // what the game shows last before it waits
    std::string log;      // guess.txt afterwards
    std::string balance;  // in the farewell; empty for none
};

class Interrupted : public testing::WithParamInterface<interruption>, public Process {};

// The game ends as at end of input, then dies of the signal it caught.
TEST_P(Interrupted, EndsTheGameThenDiesOfTheSignal) {
    const interruption& c = GetParam();
    piped game = start_piped();
    ASSERT_EQ(send(game.input.get(), c.input), 0);
    std::string shown = read_from(game.output.get(), c.prompt);
    ASSERT_NE(shown.find(c.prompt), std::string::npos) << shown;
    kill(game.pid, c.sig);
    shown += read_from(game.output.get());
    game.output.reset();
    EXPECT_TRUE(ends_as(wait_for(game.pid), c.sig));
    EXPECT_EQ(log_text(), c.log);
    if (c.balance.empty())
        EXPECT_EQ(shown.find(farewell_line()), std::string::npos) << shown;
    else
        EXPECT_NE(shown.find(farewell_line() + c.balance + "\n"), std::string::npos) << shown;
}

const interruption interruptions[] = {
    {"CtrlCAtTheName", SIGINT, "\n", "Enter your name : ", "", ""},
    {"TermAtTheStake", SIGTERM, "\nGuest\n30\n500\n", stake_prompt, header500 + "CURRENT AMOUNT IN HAND: RS.500\n",
     "500"},
    {"HangUpAtTheNumber", SIGHUP, "\nGuest\n30\n500\n100\n", "Guess your number to bet between 1 to 20 :",
     header500 + "BETAMOUNT1:100\nCURRENT AMOUNT IN HAND: RS.500\n", "500"},
};

INSTANTIATE_TEST_SUITE_P(Process, Interrupted, testing::ValuesIn(interruptions), by_row_name{});

// As PID 1 of a PID namespace (a container's first process) the game's own re-raised signal does
// not end it, as no signal that init does not catch does: it exits with 128 and the signal's
// number instead, as a shell reports a process that the signal killed.
TEST_F(Process, AsTheFirstProcessOfANamespaceAnInterruptedGameExitsWith128AndTheSignal) {
    if (geteuid() != 0) GTEST_SKIP() << "a PID namespace needs root";
#ifdef GUESSINGGAME_EMULATOR
    GTEST_SKIP() << "the emulator would be the namespace's first process";
#endif
    pipe_ends to_game = make_pipe();
    pipe_ends from_game = make_pipe();
    ASSERT_TRUE(to_game.read.is_open() && from_game.read.is_open());
    // The child that start makes stays outside and waits; its own child, the game, is PID 1 of the
    // new namespace. The child exits with the game's exit status, or 200 and the signal it died of.
    const pid_t outside =
        start({.in = to_game.read.get(), .out = from_game.write.get(), .err = from_game.write.get(), .setup = [] {
                   setpgid(0, 0);
                   if (unshare(CLONE_NEWPID) != 0) _exit(125);
                   const pid_t game = fork();
                   if (game == 0) return;
                   (void)signal(SIGINT, SIG_IGN);
                   int status = 0;
                   while (waitpid(game, &status, 0) == -1 && errno == EINTR) {
                   }
                   _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status));
               }});
    to_game.read.reset();
    from_game.write.reset();
    ASSERT_EQ(send(to_game.write.get(), "\nGuest\n30\n500\n"), 0);
    const std::string shown = read_from(from_game.read.get(), stake_prompt);
    ASSERT_NE(shown.find(stake_prompt), std::string::npos) << shown;
    kill(-outside, SIGINT);  // the game and the child that waits for it, which ignores it
    const std::string rest = read_from(from_game.read.get());
    EXPECT_TRUE(ends_as(wait_for(outside), std::nullopt, 128 + SIGINT));
    EXPECT_NE(rest.find(farewell_line() + "500\n"), std::string::npos) << rest;
    EXPECT_EQ(log_text(), header500 + "CURRENT AMOUNT IN HAND: RS.500\n");
}

// A signal that whoever started the game ignored, as nohup ignores SIGHUP, stays ignored: the
// game plays on through it and ends as the game without it.
TEST_F(Process, ASignalIgnoredByWhoeverStartedTheGameStaysIgnored) {
    pipe_ends to_game = make_pipe();
    pipe_ends from_game = make_pipe();
    ASSERT_TRUE(to_game.read.is_open() && from_game.read.is_open());
    const pid_t pid =
        start({.in = to_game.read.get(), .out = from_game.write.get(), .err = from_game.write.get(), .setup = [] {
                   (void)signal(SIGHUP, SIG_IGN);
               }});
    to_game.read.reset();
    from_game.write.reset();
    ASSERT_EQ(send(to_game.write.get(), "\nGuest\n30\n500\n"), 0);
    std::string shown = read_from(from_game.read.get(), stake_prompt);
    ASSERT_NE(shown.find(stake_prompt), std::string::npos) << shown;
    kill(pid, SIGHUP);
    ASSERT_EQ(send(to_game.write.get(), "100\n" + losing_guess() + "\nn\n"), 0);
    to_game.write.reset();
    shown += read_from(from_game.read.get());
    EXPECT_TRUE(ends_as(wait_for(pid), std::nullopt, 0));
    EXPECT_NE(shown.find(farewell_line() + "400\n"), std::string::npos) << shown;
    EXPECT_EQ(log_text(), header500 + "BETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\nCURRENT AMOUNT IN HAND: RS.400\n");
}

// Signals at random moments of fast scripted games: every log is well formed and closed once.
TEST_F(Process, InterruptedAtAnyMomentTheLogIsClosedExactlyOnce) {
    const std::string script = long_game(300);
    std::mt19937 gen(20261222);
    std::uniform_int_distribution<int> delay_us(0, 3000);
    const int sigs[] = {SIGINT, SIGTERM, SIGHUP};
    const descriptor devnull(open("/dev/null", O_WRONLY));
    ASSERT_TRUE(devnull.is_open());
    int interrupted = 0;
    for (int run = 0; run < 150; ++run) {
        fs::remove(dir_ / "guess.txt");
        pipe_ends to_game = make_pipe();
        ASSERT_TRUE(to_game.read.is_open());
        const pid_t pid = start({.in = to_game.read.get(), .out = devnull.get(), .err = devnull.get()});
        to_game.read.reset();
        ASSERT_EQ(send(to_game.write.get(), script), 0);
        const int sig = sigs[run % 3];
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(gen)));
        kill(pid, sig);
        const int status = wait_for(pid);
        // Signalled before it caught anything, or after it had finished, the game may end
        // either way; caught, it dies of the signal.
        ASSERT_TRUE(WIFSIGNALED(status) ? WTERMSIG(status) == sig : WIFEXITED(status) && WEXITSTATUS(status) == 0);
        interrupted += WIFSIGNALED(status) ? 1 : 0;
        const std::string log = log_text();
        ASSERT_EQ(log_fault(log), "") << "run " << run << ":\n" << log;
        ASSERT_EQ(count(log, "CURRENT AMOUNT IN HAND"), log.empty() ? 0U : 1U) << log;
    }
    EXPECT_GT(interrupted, 0);
}

// An interruption frees a game blocked on a console whose reader reads no more: the game ends
// as interrupted, with its log closed, though its farewell cannot be shown.
TEST_F(Process, AnInterruptionFreesAGameBlockedOnAStalledConsole) {
    piped game = start_piped();
    const std::string script = long_game(300);  // far more text than a pipe holds
    ASSERT_EQ(send(game.input.get(), script), 0);
    game.input.reset();
    // The console is never read: once its pipe is full, the game waits in a write.
    EXPECT_TRUE(eventually([&game] { return waits_in(proc_of(game.pid), "pipe_write"); }))
        << "the game was not seen waiting in its write";
    kill(game.pid, SIGTERM);
    EXPECT_TRUE(ends_as(wait_for(game.pid), SIGTERM));
    const std::string log = log_text();
    EXPECT_EQ(log_fault(log), "") << log;
    EXPECT_EQ(count(log, "CURRENT AMOUNT IN HAND"), 1U) << log;
    EXPECT_LT(count(log, "BETAMOUNT"), 300U) << log;
}

// An interruption is honoured at the next question, wherever the input stands: the answers of
// 300 rounds typed ahead on one line are not played after it. The game waits in a write to a
// console whose pipe is full (nobody reads it) when the signal comes; it settles at most the
// bet under way, closes its log and dies of the signal.
class InterruptedWithAnswersTypedAhead : public testing::WithParamInterface<int>, public Process {};

TEST_P(InterruptedWithAnswersTypedAhead, EndsAtTheNextQuestion) {
    const int sig = GetParam();
    piped game = start_piped();
    std::string input = "\nGuest\n30\n500\n";
    for (int round = 0; round < 300; ++round) input += "1 7 y ";
    ASSERT_EQ(send(game.input.get(), input + "\n"), 0);
    EXPECT_TRUE(eventually([&game] { return waits_in(proc_of(game.pid), "pipe_write"); }))
        << "the game was not seen waiting in its write";
    const std::size_t bets = count(log_text(), "BETAMOUNT");
    kill(game.pid, sig);
    EXPECT_TRUE(ends_as(wait_for(game.pid), sig));
    const std::string log = log_text();
    EXPECT_EQ(log_fault(log), "") << log;
    EXPECT_EQ(count(log, "CURRENT AMOUNT IN HAND"), 1U) << log;
    EXPECT_LE(count(log, "BETAMOUNT"), bets + 1) << log;
}

INSTANTIATE_TEST_SUITE_P(Process, InterruptedWithAnswersTypedAhead, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& row) { return std::string(sigabbrev_np(row.param)); });

// The same at a terminal: Ctrl-C typed while the game waits in a write to a terminal that
// nobody reads any more, the answers of 300 rounds typed ahead on one line.
TEST_F(Process, CtrlCAtATerminalWithAnswersTypedAheadEndsAtTheNextQuestion) {
    pty terminal = open_pty(O_NOCTTY);
    ASSERT_TRUE(terminal.slave.is_open());
    const int slave = terminal.slave.get();
    const pid_t pid = start({.in = slave, .out = slave, .err = slave, .new_session = true});
    terminal.slave.reset();
    std::string line;
    for (int round = 0; round < 300; ++round) line += "1 7 y ";
    ASSERT_EQ(send(terminal.master.get(), "\nGuest\n30\n500\n" + line + "\n"), 0);
    // A terminal's writer waits for room in wait_woken (its reader, in a poll, never does).
    EXPECT_TRUE(eventually([pid] { return waits_in(proc_of(pid), "wait_woken"); }))
        << "the game was not seen waiting in its write";
    const std::size_t bets = count(log_text(), "BETAMOUNT");
    ASSERT_EQ(send(terminal.master.get(), "\x03"), 0);  // the terminal's interrupt character
    const std::string screen = read_from(terminal.master.get());
    terminal.master.reset();
    EXPECT_TRUE(ends_as(wait_for(pid), SIGINT));
    const std::string log = log_text();
    EXPECT_EQ(log_fault(log), "") << log;
    EXPECT_EQ(count(log, "CURRENT AMOUNT IN HAND"), 1U) << log;
    EXPECT_LE(count(log, "BETAMOUNT"), bets + 1) << log;
    EXPECT_NE(screen.find(farewell_line()), std::string::npos)
        << screen.substr(screen.size() - std::min<std::size_t>(screen.size(), 2000));
}

// A game whose console is a pipe that is full when it starts: the game's first write of it
// waits, and takes nothing. The game is stopped in that write, sent a signal that cuts the write
// with EINTR once it goes on, and continued once the test has read what it drains of the pipe:
// so the reader never has to keep up with the grace that the game gives it after an
// interruption, however loaded the machine.
class ConsoleWriteCut : public Process {
protected:
    // Starts the game with its input all there, its console a pipe of pipe_size bytes, full.
    void start_full(int pipe_size, const std::string& input) {
        pipe_ends to_game = make_pipe();
        pipe_ends from_game = make_pipe();
        pipe_ends errors = make_pipe();
        ASSERT_TRUE(to_game.read.is_open() && from_game.read.is_open() && errors.read.is_open());
        ASSERT_EQ(fcntl(from_game.write.get(), F_SETPIPE_SZ, pipe_size), pipe_size);
        ASSERT_EQ(send(from_game.write.get(), std::string(static_cast<std::size_t>(pipe_size), '.')), 0);
        ASSERT_EQ(send(to_game.write.get(), input), 0);
        pid_ = start({.in = to_game.read.get(), .out = from_game.write.get(), .err = errors.write.get()});
        input_ = std::move(to_game.write);
        console_ = std::move(from_game.read);
        errors_ = std::move(errors.read);
    }
    // Cuts the game's waiting write with sig, and lets it go on with `drained` bytes of room.
    void cut(int sig, std::size_t drained) {
        ASSERT_TRUE(eventually([this] { return waits_in(proc_of(pid_), "pipe_write"); }))
            << "the game was not seen in its write";
        ASSERT_EQ(kill(pid_, SIGSTOP), 0);
        ASSERT_TRUE(eventually([this] { return state_of(proc_of(pid_)).state == 'T'; })) << "the game did not stop";
        ASSERT_EQ(kill(pid_, sig), 0);
        std::string taken(drained, '\0');
        ASSERT_EQ(read(console_.get(), taken.data(), drained), static_cast<ssize_t>(drained));
        ASSERT_EQ(taken, std::string(drained, '.'));
        ASSERT_EQ(kill(pid_, SIGCONT), 0);
    }

    pid_t pid_ = -1;
    descriptor input_;
    descriptor console_;
    descriptor errors_;
};

// A console write that the interruption cuts goes on once the reader has made room: the
// console is not lost, the game's first screen arrives whole and nothing is said on standard
// error.
TEST_F(ConsoleWriteCut, GoesOnOnceTheReaderMakesRoom) {
    const int pipe_size = 65536;
    start_full(pipe_size, "");
    cut(SIGINT, pipe_size);
    const std::string shown = read_from(console_.get());
    const std::string told = read_from(errors_.get());
    EXPECT_TRUE(ends_as(wait_for(pid_), SIGINT));
    EXPECT_EQ(told, "");
    EXPECT_EQ(shown, banner_screen() + "\nPRESS \"ENTER\n");
}

// After an interruption the game writes its console a little at a time, which a pipe that has
// room takes whole: a reader that makes room once and reads no more holds the game up for the
// grace, not for good. The game's first write is a full buffer, far more than the room made.
TEST_F(ConsoleWriteCut, AReaderThatStallsAfterMakingRoomHoldsTheGameUpForTheGraceAlone) {
    const int pipe_size = 4096;
    start_full(pipe_size, long_game(100));
    cut(SIGTERM, pipe_size);
    EXPECT_TRUE(ends_as(wait_for(pid_), SIGTERM));
    const std::string log = log_text();
    EXPECT_EQ(log_fault(log), "") << log;
    EXPECT_EQ(count(log, "CURRENT AMOUNT IN HAND"), 1U) << log;
    EXPECT_EQ(read_from(errors_.get()), "");
}

}  // namespace
}  // namespace guessinggame
