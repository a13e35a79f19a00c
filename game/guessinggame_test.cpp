// SPDX-License-Identifier: MIT
// Runs the built game as a process: at a pseudo-terminal, interrupted, killed, and flooded.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "gamecheck.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for one test's guess.txt, removed afterwards.
class Process : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("guessinggame_test_" + std::to_string(getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Starts the game with its standard streams on the given descriptors. In a new session,
    // `in` becomes its controlling terminal. Whatever the test runner ignores or blocks, the
    // game starts with the signals' default actions.
    pid_t start(int in, int out, bool new_session) {
        const pid_t pid = fork();
        if (pid == 0) {
            struct sigaction default_action {};
            default_action.sa_handler = SIG_DFL;
            for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaction(sig, &default_action, nullptr);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            if (new_session) {
                setsid();
                ioctl(in, TIOCSCTTY, 0);
            }
            dup2(in, STDIN_FILENO);
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            // The test's other ends of the pipes must not stay open in the game.
            close_range(3, ~0U, 0);
#ifdef GUESSINGGAME_EMULATOR
            // A cross-built game runs under the emulator that runs this test.
            if (chdir(dir_.c_str()) == 0)
                execl(GUESSINGGAME_EMULATOR, GUESSINGGAME_EMULATOR, GUESSINGGAME_EXE, static_cast<char*>(nullptr));
#else
            if (chdir(dir_.c_str()) == 0) execl(GUESSINGGAME_EXE, "guessinggame", static_cast<char*>(nullptr));
#endif
            _exit(127);
        }
        return pid;
    }

    // Reads fd until the text holds `until` (or, when empty, until the other end closes);
    // gives up after a few seconds, so that a stuck game fails the test instead of hanging it.
    static std::string read_from(int fd, const std::string& until = {}) {
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (!until.empty() && text.find(until) != std::string::npos) break;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[4096];
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) break;  // closed; a pseudo-terminal says EIO
            text.append(buf, static_cast<std::size_t>(n));
        }
        return text;
    }

    // A game on pipes: the test writes its input to `input` and reads its output from `output`.
    struct piped {
        pid_t pid;
        int input;
        int output;
    };
    piped start_piped() {
        int to_game[2] = {-1, -1};
        int from_game[2] = {-1, -1};
        EXPECT_EQ(pipe(to_game), 0);
        EXPECT_EQ(pipe(from_game), 0);
        const pid_t pid = start(to_game[0], from_game[1], false);
        close(to_game[0]);
        close(from_game[1]);
        return {pid, to_game[1], from_game[0]};
    }

    [[nodiscard]] std::string log_text() const {
        std::ifstream in(dir_ / "guess.txt", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
};

// The first winning number, as the never seeded generator gives it.
int first_draw() {
    std::srand(1);
    return std::rand() % 20 + 1;
}

// A number that loses the first round.
std::string losing_guess() { return std::to_string(first_draw() == 7 ? 8 : 7); }

TEST_F(Process, AtATerminalEveryRulesScreenStartsOnACleanConsole) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int slave = open(ptsname(master), O_RDWR);
    ASSERT_GE(slave, 0);

    const pid_t pid = start(slave, slave, true);
    close(slave);
    const std::string input = "\nGuest\n30\n500\n10\n21\n5\ny\n10\n5\nn\n";
    ASSERT_EQ(write(master, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    const std::string screen = read_from(master);
    close(master);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The terminal turns each line feed into a carriage return and a line feed.
    const std::string clear = "\x1b[H\x1b[2J";
    const std::string screen_top = clear + "\r\n\r\n" + std::string(80, '*') + "\r\n\t\tRULES OF THE GAME\r\n";
    std::size_t rules = 0;
    std::size_t cleared = 0;
    for (auto at = screen.find("RULES OF THE GAME"); at != std::string::npos;
         at = screen.find("RULES OF THE GAME", at + 1))
        ++rules;
    for (auto at = screen.find(screen_top); at != std::string::npos; at = screen.find(screen_top, at + 1)) ++cleared;
    EXPECT_EQ(rules, 2u) << screen;
    EXPECT_EQ(cleared, rules) << screen;
    // Nothing is cleared before the first round, and the farewell is not cleared away.
    EXPECT_GT(screen.find(clear), screen.find("Enter Deposit money"));
    EXPECT_LT(screen.rfind(clear), screen.find("ZORVA guessinggame wishes you good luck"));
}

TEST_F(Process, AGameKilledAtThePlayAgainPromptKeepsItsLog) {
    const piped game = start_piped();
    const std::string input = "\nGuest\n30\n500\n100\n" + losing_guess() + "\n";
    ASSERT_EQ(write(game.input, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    const std::string shown = read_from(game.output, "-->Do you want to play again (y/n)? ");
    ASSERT_NE(shown.find("-->Do you want to play again (y/n)? "), std::string::npos) << shown;

    kill(game.pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(game.pid, &status, 0), game.pid);
    close(game.input);
    close(game.output);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(log_text(), "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\n");
}

const std::string header500 = "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\n";
const std::string farewell_line = "ZORVA guessinggame wishes you good luck. Your balance money is RS. ";

struct interruption {
    const char* name;
    int sig;
    std::string input;    // brings the game to the prompt
    std::string prompt;   // what the game shows last before it waits
    std::string log;      // guess.txt afterwards
    std::string balance;  // in the farewell; empty for none
    bool output_closed;   // the console reader is gone before the last answer
};

// Shown in test names instead of the bytes of the case.
void PrintTo(const interruption& c, std::ostream* os) { *os << c.name; }

class Interrupted : public testing::WithParamInterface<interruption>, public Process {};

// The game ends as at end of input, then dies of the signal it caught.
TEST_P(Interrupted, EndsTheGameThenDiesOfTheSignal) {
    const interruption& c = GetParam();
    const piped game = start_piped();
    ASSERT_EQ(write(game.input, c.input.data(), c.input.size()), static_cast<ssize_t>(c.input.size()));
    std::string shown = read_from(game.output, c.prompt);
    ASSERT_NE(shown.find(c.prompt), std::string::npos) << shown;
    if (c.output_closed) {
        // The next answer makes the game write to a console that is gone.
        close(game.output);
        ASSERT_EQ(write(game.input, "y\n", 2), 2);
    } else {
        kill(game.pid, c.sig);
        shown += read_from(game.output);
        close(game.output);
    }
    int status = 0;
    ASSERT_EQ(waitpid(game.pid, &status, 0), game.pid);
    close(game.input);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), c.sig);
    EXPECT_EQ(log_text(), c.log);
    if (c.output_closed) return;
    if (c.balance.empty())
        EXPECT_EQ(shown.find(farewell_line), std::string::npos) << shown;
    else
        EXPECT_NE(shown.find(farewell_line + c.balance + "\n"), std::string::npos) << shown;
}

const interruption interruptions[] = {
    {"CtrlCAtTheName", SIGINT, "\n", "Enter your name : ", "", "", false},
    {"TermAtTheStake", SIGTERM, "\nGuest\n30\n500\n", "Guest,enter money to bet : RS.",
     header500 + "CURRENT AMOUNT IN HAND: RS.500\n", "500", false},
    {"HangUpAtTheNumber", SIGHUP, "\nGuest\n30\n500\n100\n", "Guess your number to bet between 1 to 20 :",
     header500 + "BETAMOUNT1:100\nCURRENT AMOUNT IN HAND: RS.500\n", "500", false},
    {"PipeAtPlayAgain", SIGPIPE, "\nGuest\n30\n500\n100\n" + losing_guess() + "\n",
     "-->Do you want to play again (y/n)? ",
     header500 + "BETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\nCURRENT AMOUNT IN HAND: RS.400\n", "400", false},
    {"ConsoleGoneAtPlayAgain", SIGPIPE, "\nGuest\n30\n500\n100\n" + losing_guess() + "\n",
     "-->Do you want to play again (y/n)? ",
     header500 + "BETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\nCURRENT AMOUNT IN HAND: RS.400\n", "", true},
};

INSTANTIATE_TEST_SUITE_P(Process, Interrupted, testing::ValuesIn(interruptions),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Signals at random moments of fast scripted games: every log is well formed and closed once.
TEST_F(Process, InterruptedAtAnyMomentTheLogIsClosedExactlyOnce) {
    std::string script = "\nGuest\n30\n500\n";
    for (int r = 0; r < 300; ++r) script += "1\n" + std::to_string(r % 20 + 1) + "\ny\n";
    std::mt19937 gen(20261222);
    std::uniform_int_distribution<int> delay_us(0, 3000);
    const int sigs[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
    const int devnull = open("/dev/null", O_WRONLY);
    ASSERT_GE(devnull, 0);
    int interrupted = 0;
    for (int run = 0; run < 150; ++run) {
        fs::remove(dir_ / "guess.txt");
        int to_game[2];
        ASSERT_EQ(pipe(to_game), 0);
        const pid_t pid = start(to_game[0], devnull, false);
        close(to_game[0]);
        ASSERT_EQ(write(to_game[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
        const int sig = sigs[run % 4];
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(gen)));
        kill(pid, sig);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        close(to_game[1]);
        // Signalled before it caught anything, or after it had finished, the game may end
        // either way; caught, it dies of the signal.
        ASSERT_TRUE(WIFSIGNALED(status) ? WTERMSIG(status) == sig : WIFEXITED(status) && WEXITSTATUS(status) == 0);
        interrupted += WIFSIGNALED(status) ? 1 : 0;
        const std::string log = log_text();
        ASSERT_EQ(log_fault(log), "") << "run " << run << ":\n" << log;
        std::size_t closings = 0;
        for (auto at = log.find("CURRENT AMOUNT IN HAND"); at != std::string::npos;
             at = log.find("CURRENT AMOUNT IN HAND", at + 1))
            ++closings;
        ASSERT_EQ(closings, log.empty() ? 0U : 1U) << log;
    }
    close(devnull);
    EXPECT_GT(interrupted, 0);
}

TEST_F(Process, CtrlCTypedAtATerminalEndsTheGame) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    const pid_t pid = start(slave, slave, true);
    close(slave);
    const std::string input = "\nGuest\n30\n500\n";
    ASSERT_EQ(write(master, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    std::string screen = read_from(master, "Guest,enter money to bet : RS.");
    ASSERT_NE(screen.find("Guest,enter money to bet : RS."), std::string::npos) << screen;
    ASSERT_EQ(write(master, "\x03", 1), 1);  // the terminal's interrupt character
    screen += read_from(master);
    close(master);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_NE(screen.find(farewell_line + "500"), std::string::npos) << screen;
    EXPECT_EQ(log_text(), header500 + "CURRENT AMOUNT IN HAND: RS.500\n");
}

struct flood {
    const char* name;
    std::string before;  // then `size` bytes of `fill`, then `after`
    char fill;
    std::string after;
    std::string log;
};

void PrintTo(const flood& c, std::ostream* os) { *os << c.name; }

class Flooded : public testing::WithParamInterface<flood>, public Process {};

// However long an answer, the game holds only a bounded part of it, and goes on after it.
TEST_P(Flooded, HoldsBoundedMemoryAndGoesOn) {
    constexpr std::size_t size = std::size_t{128} << 20;
    constexpr long bound_kib = 64 << 10;  // far above the game's own needs, far below the flood
    const flood& c = GetParam();
    int to_game[2];
    ASSERT_EQ(pipe(to_game), 0);
    const int devnull = open("/dev/null", O_WRONLY);
    ASSERT_GE(devnull, 0);
    const pid_t pid = start(to_game[0], devnull, false);
    close(to_game[0]);
    close(devnull);
    std::thread writer([&] {
        const auto put = [&](const char* data, std::size_t n) {
            for (std::size_t at = 0; at < n;) {
                const ssize_t k = write(to_game[1], data + at, n - at);
                if (k <= 0) return;
                at += static_cast<std::size_t>(k);
            }
        };
        put(c.before.data(), c.before.size());
        const std::string block(1 << 20, c.fill);
        for (std::size_t sent = 0; sent < size; sent += block.size()) put(block.data(), block.size());
        put(c.after.data(), c.after.size());
        close(to_game[1]);
    });
    int status = 0;
    rusage use{};
    ASSERT_EQ(wait4(pid, &status, 0, &use), pid);
    writer.join();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_LT(use.ru_maxrss, bound_kib);
    EXPECT_EQ(log_text(), c.log);
}

const flood floods[] = {
    {"NameLine", "\n", 'n', "\n30\n500\n",
     "\nNAME:" + std::string(1024, 'n') +
         "\nAGE:30\nAMOUNT: RS.500\n"
         "CURRENT AMOUNT IN HAND: RS.500\n"},
    {"NumberAtTheDeposit", "\nGuest\n30\n", '9', "\n500\n", header500 + "CURRENT AMOUNT IN HAND: RS.500\n"},
    {"NulBytes", "\nGuest\n", '\0', "\n30\n500\n", header500 + "CURRENT AMOUNT IN HAND: RS.500\n"},
};

INSTANTIATE_TEST_SUITE_P(Process, Flooded, testing::ValuesIn(floods),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
