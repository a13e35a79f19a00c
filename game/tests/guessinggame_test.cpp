// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// Runs the built game as a process: at a pseudo-terminal, interrupted, killed, flooded, on a
// broken machine, several at once and with its options.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "game/app/version.h"
#include "game/testing/joining_thread.h"
#include "game/testing/fixed_screens.h"
#include "game/testing/gamecheck.h"

namespace guessinggame {
namespace {

namespace fs = std::filesystem;

// A fresh folder for one test's guess.txt, removed afterwards.
class Process : public testing::Test {
protected:
    void SetUp() override {
        std::string dir_name = "guessinggame_test_" + std::to_string(getpid()) + "_" +
                               testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised test's name holds a '/': the folder takes the name without it.
        std::replace(dir_name.begin(), dir_name.end(), '/', '_');
        dir_ = fs::temp_directory_path() / dir_name;
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // How a game is started: its standard streams (-1 leaves one closed), and whether it runs in
    // a session of its own, with `in` as its controlling terminal.
    struct launch {
        int in = -1;
        int out = -1;
        int err = -1;
        bool new_session = false;
        std::function<void()> setup{};    // run in the child just before the game starts
        fs::path cwd{};                   // the test's folder when empty
        std::vector<std::string> args{};  // after the program's name
    };

    // Starts the game, in the test's folder unless how.cwd names another. Whatever the test
    // runner ignores or blocks, the game starts with no signal blocked, and with the default
    // action of each signal it catches or ignores itself.
    pid_t start(const launch& how) {
        const pid_t pid = fork();
        if (pid == 0) {
            struct sigaction default_action {};
            default_action.sa_handler = SIG_DFL;
            for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) sigaction(sig, &default_action, nullptr);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            if (how.new_session) {
                setsid();
                ioctl(how.in, TIOCSCTTY, 0);
            }
            const int fds[] = {how.in, how.out, how.err};
            for (int fd = 0; fd < 3; ++fd)
                if (fds[fd] >= 0) dup2(fds[fd], fd);
            // The test's other ends of the pipes must not stay open in the game.
            close_range(3, ~0U, 0);
            for (int fd = 0; fd < 3; ++fd)
                if (fds[fd] < 0) close(fd);
            if (how.setup) how.setup();
            const fs::path& cwd = how.cwd.empty() ? dir_ : how.cwd;
#ifdef GUESSINGGAME_EMULATOR
            // A cross-built game runs under the emulator that runs this test.
            const char* const program = GUESSINGGAME_EMULATOR;
            std::vector<std::string> words = {GUESSINGGAME_EMULATOR, GUESSINGGAME_EXE};
#else
            const char* const program = GUESSINGGAME_EXE;
            std::vector<std::string> words = {"guessinggame"};
#endif
            words.insert(words.end(), how.args.begin(), how.args.end());
            std::vector<char*> argv;
            argv.reserve(words.size() + 1);
            for (std::string& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            if (chdir(cwd.c_str()) == 0) execv(program, argv.data());
            _exit(127);
        }
        return pid;
    }
    pid_t start(int in, int out, bool new_session) { return start({in, out, out, new_session, {}, {}}); }

    // Waits for the game to end; one that is still running after a while is killed, and fails.
    static int wait_for(pid_t pid) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the game did not end";
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return status;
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
    // In the test's folder, or in cwd.
    piped start_piped(const fs::path& cwd = {}) {
        int to_game[2] = {-1, -1};
        int from_game[2] = {-1, -1};
        EXPECT_EQ(pipe(to_game), 0);
        EXPECT_EQ(pipe(from_game), 0);
        const pid_t pid = start({to_game[0], from_game[1], from_game[1], false, {}, cwd});
        close(to_game[0]);
        close(from_game[1]);
        return {pid, to_game[1], from_game[0]};
    }

    [[nodiscard]] std::string log_text(const fs::path& dir = {}) const {
        std::ifstream in((dir.empty() ? dir_ : dir) / "guess.txt", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
};

// Standard error without what a coverage build's runtime says when a file-size limit leaves no
// room for its profile: that is the build's word, not the game's.
std::string without_profile_errors(const std::string& text) {
    static const std::regex profile_error("LLVM Profile Error: [^\n]*\n");
    return std::regex_replace(text, profile_error, "");
}

// The first winning number, as the never seeded generator gives it.
int first_draw() {
    std::srand(1);
    return std::rand() % 20 + 1;
}

// A number that loses the first round.
std::string losing_guess() { return std::to_string(first_draw() == 7 ? 8 : 7); }

// Writes all of text to fd: 0, or the errno of the write that failed. A game that has ended
// takes no more input: that is EPIPE here, never a SIGPIPE, since this process ignores it.
[[nodiscard]] int send(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// This process writes to games that may have ended by then: a write to one is EPIPE, not a
// SIGPIPE that ends the test, under ctest (which starts its tests with SIGPIPE's default action)
// as much as by hand.
class IgnoreBrokenPipes : public testing::Environment {
public:
    void SetUp() override { (void)std::signal(SIGPIPE, SIG_IGN); }
};
testing::Environment* const ignore_broken_pipes = testing::AddGlobalTestEnvironment(new IgnoreBrokenPipes);

// Counts the times what occurs in text.
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Whether a game's wait status is death by the signal dies_of or, when that is unset, an exit
// with exit_code.
testing::AssertionResult ends_as(int status, std::optional<int> dies_of, int exit_code = 0) {
    const bool as_said = dies_of ? WIFSIGNALED(status) && WTERMSIG(status) == *dies_of
                                 : WIFEXITED(status) && WEXITSTATUS(status) == exit_code;
    if (as_said) return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    if (WIFSIGNALED(status))
        failure << "the game died of signal " << WTERMSIG(status);
    else if (WIFEXITED(status))
        failure << "the game exited with " << WEXITSTATUS(status);
    else
        failure << "the game ended with wait status " << status;
    if (dies_of) return failure << ", not of signal " << *dies_of;
    return failure << ", not with " << exit_code;
}

// The text with each line feed turned into a carriage return and a line feed, as a terminal
// shows it.
std::string with_crlf(const std::string& text) {
    std::string shown;
    for (const char ch : text) {
        if (ch == '\n') shown += '\r';
        shown += ch;
    }
    return shown;
}

// A game of `rounds` rounds of stake 1, each answered yes but the last.
std::string long_script(int rounds) {
    std::string s = "\nGuest\n30\n500\n";
    for (int r = 1; r <= rounds; ++r) s += "1\n" + std::to_string(r % 20 + 1) + (r < rounds ? "\ny\n" : "\nn\n");
    return s;
}

// A pseudo-terminal for the game: the test holds its master side.
struct pty {
    int master = -1;
    int slave = -1;
};

pty open_pty(int slave_flags) {
    pty p;
    p.master = posix_openpt(O_RDWR | O_NOCTTY);
    if (p.master < 0 || grantpt(p.master) != 0 || unlockpt(p.master) != 0) return p;
    p.slave = open(ptsname(p.master), O_RDWR | slave_flags);
    return p;
}

struct terminal_type {
    const char* name;
    const char* term;   // TERM's value; null for TERM unset
    std::string clear;  // what the terminal's description says clears it; empty for none
};

void PrintTo(const terminal_type& c, std::ostream* os) { *os << c.name; }

class AtATerminal : public testing::WithParamInterface<terminal_type>, public Process {};

// The console is cleared as TERM's terminfo description says, before each rules screen and at
// no other time; a terminal without a clear, or no TERM, gets no control sequence at all.
TEST_P(AtATerminal, EveryRulesScreenStartsOnAConsoleClearedAsTheTerminalSays) {
    const terminal_type& c = GetParam();
    const pty terminal = open_pty(0);
    ASSERT_GE(terminal.slave, 0);

    const pid_t pid = start({terminal.slave,
                             terminal.slave,
                             terminal.slave,
                             true,
                             [&c] {
                                 if (c.term != nullptr)
                                     setenv("TERM", c.term, 1);
                                 else
                                     unsetenv("TERM");
                             },
                             {}});
    close(terminal.slave);
    const std::string input = "\nGuest\n30\n500\n10\n21\n5\ny\n10\n5\nn\n";
    ASSERT_EQ(send(terminal.master, input), 0);
    const std::string screen = read_from(terminal.master);
    close(terminal.master);
    const int status = wait_for(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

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
    EXPECT_LT(screen.rfind(c.clear), screen.find("ZORVA guessinggame wishes you good luck"));
}

const terminal_type terminal_types[] = {
    {"Xterm", "xterm", "\x1b[H\x1b[2J"},
    {"Dumb", "dumb", ""},
    {"TermUnset", nullptr, ""},
    {"UnknownType", "no-such-terminal-type", ""},
};

INSTANTIATE_TEST_SUITE_P(Process, AtATerminal, testing::ValuesIn(terminal_types),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(Process, AGameKilledAtThePlayAgainPromptKeepsItsLog) {
    const piped game = start_piped();
    const std::string input = "\nGuest\n30\n500\n100\n" + losing_guess() + "\n";
    ASSERT_EQ(send(game.input, input), 0);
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
const std::string stake_prompt = "Guest,enter money to bet : RS.";
const std::string again_prompt = "-->Do you want to play again (y/n)? ";

// The first prompt is out before the game waits for its first answer, though no input has come.
TEST_F(Process, TheFirstPromptShowsBeforeAnyInputComes) {
    const piped game = start_piped();
    const std::string shown = read_from(game.output, "PRESS \"ENTER\n");
    EXPECT_NE(shown.find("PRESS \"ENTER\n"), std::string::npos) << shown;
    const std::string input = "\nKid\n17\n";
    ASSERT_EQ(send(game.input, input), 0);
    close(game.input);
    read_from(game.output);
    close(game.output);
    const int status = wait_for(game.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Where a command line that asks for no game has its standard output.
enum class answer_to {
    pipe,
    full_device,  // /dev/full
    closed,
    over_size_limit,   // a file, with a file-size limit of 0
    full_nonblocking,  // a non-blocking pipe that is full when the program starts, read soon after
};

// A command line that asks for no game: what it shows, says and ends with.
struct no_game {
    std::string name;
    std::vector<std::string> args;
    answer_to out = answer_to::pipe;
    int exit_code = 0;
    std::string shown_first{};  // the line the output begins with
    std::string told{};         // standard error, exactly
};

void PrintTo(const no_game& c, std::ostream* os) { *os << c.name; }

class CommandLine : public testing::WithParamInterface<no_game>, public Process {};

// Fills a non-blocking pipe's write end until it takes no more: the number of bytes written,
// each an 'x'.
std::size_t fill(int fd) {
    std::size_t filled = 0;
    const std::string page(4096, 'x');
    for (const std::size_t piece : {page.size(), std::size_t{1}}) {
        for (ssize_t n = 0; (n = write(fd, page.data(), piece)) > 0;) filled += static_cast<std::size_t>(n);
        EXPECT_EQ(errno, EAGAIN);
    }
    return filled;
}

// Waits for the started program to sleep, in its wait for room in its output, or to end, as
// /proc tells: it has found its output full before the test reads it. Until the child runs the
// program (under an emulator too) its command line is this test's.
void wait_until_asleep(pid_t pid) {
    const auto text_of = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string proc = "/proc/" + std::to_string(pid);
    const std::string test_command = text_of("/proc/self/cmdline");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string stat = text_of(proc + "/stat");
        const std::size_t state = stat.rfind(") ");
        if (state == std::string::npos || state + 2 >= stat.size()) return;
        const char st = stat[state + 2];
        if (st == 'Z' || (st == 'S' && text_of(proc + "/cmdline") != test_command)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ADD_FAILURE() << "the program neither slept nor ended";
}

// --help, --version and a refused argument answer at once, read no input and leave no guess.txt.
TEST_P(CommandLine, AnswersWithoutAGame) {
    const no_game& c = GetParam();
    int out[2];
    int err[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(err), 0);
    const fs::path answer_file = dir_ / "answer.txt";
    int console = out[1];
    std::size_t filled = 0;
    switch (c.out) {
        case answer_to::pipe: break;
        case answer_to::full_device: console = open("/dev/full", O_WRONLY | O_CLOEXEC); break;
        case answer_to::closed: console = -1; break;
        case answer_to::over_size_limit:
            console = open(answer_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            break;
        case answer_to::full_nonblocking:
            ASSERT_EQ(fcntl(out[1], F_SETFL, fcntl(out[1], F_GETFL) | O_NONBLOCK), 0);
            filled = fill(out[1]);
            break;
    }
    int in[2];  // an input that never ends: a game would wait on it
    ASSERT_EQ(pipe(in), 0);
    const auto no_room = [] {
        const rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
    };
    const pid_t pid = start({.in = in[0],
                             .out = console,
                             .err = err[1],
                             .setup = c.out == answer_to::over_size_limit ? std::function<void()>(no_room) : nullptr,
                             .args = c.args});
    for (const int fd : {in[0], out[1], err[1]}) close(fd);
    if (console >= 0 && console != out[1]) close(console);
    if (c.out == answer_to::full_nonblocking) wait_until_asleep(pid);
    std::string shown = read_from(out[0]);
    const std::string told = without_profile_errors(read_from(err[0]));
    const int status = wait_for(pid);
    for (const int fd : {in[1], out[0], err[0]}) close(fd);
    EXPECT_TRUE(ends_as(status, std::nullopt, c.exit_code));
    if (c.out == answer_to::over_size_limit) {
        std::ifstream file(answer_file, std::ios::binary);
        shown.assign(std::istreambuf_iterator<char>(file), {});
    }
    EXPECT_EQ(shown.substr(0, filled), std::string(filled, 'x'));
    shown.erase(0, filled);
    EXPECT_EQ(shown.substr(0, shown.find('\n')), c.shown_first) << shown;
    EXPECT_EQ(told, c.told);
    EXPECT_FALSE(fs::exists(dir_ / "guess.txt"));
}

const std::string try_help = "Try 'guessinggame --help' for more information.\n";

// The rows of --help and of --version alike, where their answer goes to out.
std::vector<no_game> help_and_version(const std::string& name, answer_to out, int exit_code, const std::string& told) {
    const bool shown = exit_code == 0;
    return {{.name = "Help" + name,
             .args = {"--help"},
             .out = out,
             .exit_code = exit_code,
             .shown_first = shown ? "Usage: guessinggame [--hold]" : "",
             .told = told},
            {.name = "Version" + name,
             .args = {"--version"},
             .out = out,
             .exit_code = exit_code,
             .shown_first = shown ? "guessinggame " GUESSINGGAME_VERSION : "",
             .told = told}};
}

const std::vector<no_game> no_games = [] {
    std::vector<no_game> rows = {
        {.name = "UnknownOption",
         .args = {"--bogus"},
         .exit_code = 2,
         .told = "guessinggame: unrecognized option '--bogus'\n" + try_help},
        {.name = "AnArgument",
         .args = {"--hold", "x"},
         .exit_code = 2,
         .told = "guessinggame: unexpected argument 'x'\n" + try_help},
        // What could steer the terminal that shows the complaint is masked, as in a name.
        {.name = "AnOptionThatRetitlesAndClears",
         .args = {"--x\x1b]0;OWNED\a\x1b[2J"},
         .exit_code = 2,
         .told = "guessinggame: unrecognized option '--x?]0;OWNED??[2J'\n" + try_help},
        {.name = "RawC1Bytes",
         .args = {"\x9b"
                  "2J\x85\x9d"
                  "0;x\x9c"},
         .exit_code = 2,
         .told = "guessinggame: unexpected argument '?2J??0;x?'\n" + try_help},
        {.name = "Utf8C1SeparatorsAndDelete",
         .args = {"-\xc2\x9b"
                  "2J\xe2\x80\xa8x\xe2\x80\xa9\x7f\xc3\xa9"},
         .exit_code = 2,
         .told = "guessinggame: unrecognized option '-?2J?x??\xc3\xa9'\n" + try_help},
    };
    for (const auto& [name, out, exit_code, told] : {
             std::tuple<std::string, answer_to, int, std::string>{"", answer_to::pipe, 0, ""},
             {"ToAFullDevice", answer_to::full_device, 1, "guessinggame: standard output: No space left on device\n"},
             {"ToAClosedStdout", answer_to::closed, 1, "guessinggame: standard output: Bad file descriptor\n"},
             {"OverTheFileSizeLimit", answer_to::over_size_limit, 1, "guessinggame: standard output: File too large\n"},
             // Written as the game writes: a full pipe is waited on until it takes the text.
             {"ToAFullNonBlockingPipe", answer_to::full_nonblocking, 0, ""},
         }) {
        for (no_game& row : help_and_version(name, out, exit_code, told)) rows.push_back(std::move(row));
    }
    return rows;
}();

INSTANTIATE_TEST_SUITE_P(Process, CommandLine, testing::ValuesIn(no_games),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// With --hold the game ends on a prompt that waits for an Enter typed after it, so that a
// window opened for the game keeps its last screen; not after an interruption.
struct held {
    const char* name;
    std::string input;  // all the game gets before it should wait
    std::string last;   // what the game shows last before the hold, or before the interruption
    bool interrupted = false;
};

void PrintTo(const held& c, std::ostream* os) { *os << c.name; }

class Held : public testing::WithParamInterface<held>, public Process {};

TEST_P(Held, WaitsForEnterWhereSomebodyIsThere) {
    const held& c = GetParam();
    const std::string prompt = "\nPress Enter to close this window. ";
    int to_game[2];
    int from_game[2];
    ASSERT_EQ(pipe(to_game), 0);
    ASSERT_EQ(pipe(from_game), 0);
    const pid_t pid = start({.in = to_game[0], .out = from_game[1], .err = from_game[1], .args = {"--hold"}});
    close(to_game[0]);
    close(from_game[1]);
    ASSERT_EQ(send(to_game[1], c.input), 0);
    std::string shown = read_from(from_game[0], c.interrupted ? c.last : c.last + prompt);
    if (c.interrupted) {
        kill(pid, SIGTERM);
    } else {
        ASSERT_NE(shown.find(c.last + prompt), std::string::npos) << shown;
        // Nothing but an Enter, or the end of the input, can end the wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the game ended without waiting for Enter";
        ASSERT_EQ(send(to_game[1], "\n"), 0);
    }
    shown += read_from(from_game[0]);
    const int status = wait_for(pid);
    close(to_game[1]);
    close(from_game[0]);
    EXPECT_TRUE(ends_as(status, c.interrupted ? std::optional<int>(SIGTERM) : std::nullopt));
    EXPECT_EQ(shown.find(prompt) != std::string::npos, !c.interrupted) << shown;
}

const held holds[] = {
    // The play-again answer's line ends before the prompt: its rest is no Enter.
    {.name = "AfterTheFarewell",
     .input = "\nGuest\n30\n500\n100\n" + losing_guess() + "\nn\n",
     .last = std::string(70, '$') + "\n"},
    // The play-again answer's line ends with it, and the Enter comes on its own.
    {.name = "AfterAnAnswerThatEndsItsInput",
     .input = "\nGuest\n30\n500\n100\n" + losing_guess() + "\nn",
     .last = std::string(70, '$') + "\n"},
    {.name = "AfterTheAgeRefusal", .input = "\nKid\n17\n", .last = "You have to be 18 years old or older to play"},
    {.name = "NotAfterAnInterruption",
     .input = "\nGuest\n30\n500\n",
     .last = "Guest,enter money to bet : RS.",
     .interrupted = true},
};

INSTANTIATE_TEST_SUITE_P(Process, Held, testing::ValuesIn(holds),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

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

void PrintTo(const typed_keys& c, std::ostream* os) { *os << c.name; }

class TypedAtATerminal : public testing::WithParamInterface<typed_keys>, public Process {};

// The keys that end a game at a terminal end it there, with the farewell shown and the log closed.
TEST_P(TypedAtATerminal, EndTheGame) {
    const typed_keys& c = GetParam();
    const pty terminal = open_pty(O_NOCTTY);
    ASSERT_GE(terminal.slave, 0);
    const pid_t pid = start(terminal.slave, terminal.slave, true);
    close(terminal.slave);
    ASSERT_EQ(send(terminal.master, "\nGuest\n30\n500\n"), 0);
    std::string screen = read_from(terminal.master, stake_prompt);
    ASSERT_NE(screen.find(stake_prompt), std::string::npos) << screen;
    for (const keystroke& key : c.keys) {
        ASSERT_EQ(send(terminal.master, key.typed), 0);
        screen += read_from(terminal.master, key.until);
    }
    close(terminal.master);
    const int status = wait_for(pid);
    EXPECT_TRUE(ends_as(status, c.dies_of));
    for (const std::string& text : c.shown) EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
    EXPECT_EQ(log_text(), c.log);
}

const typed_keys typed_at_a_terminal[] = {
    // Ctrl-D after typing a stake hands the game "100" without a line feed, then a second Ctrl-D
    // ends the input: the stake is taken, and the game ends at the number prompt.
    {"EndOfInput",
     {{"100\x04", "100"}, {"\x04", ""}},  // the terminal's end-of-file character
     {"Guess your number to bet between 1 to 20 :", farewell_line + "500"},
     std::nullopt,
     header500 + "BETAMOUNT1:100\nCURRENT AMOUNT IN HAND: RS.500\n"},
    {"CtrlC",
     {{"\x03", ""}},  // the terminal's interrupt character
     {farewell_line + "500"},
     SIGINT,
     header500 + "CURRENT AMOUNT IN HAND: RS.500\n"},
};

INSTANTIATE_TEST_SUITE_P(Process, TypedAtATerminal, testing::ValuesIn(typed_at_a_terminal),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

struct interruption {
    const char* name;
    int sig;
    std::string input;    // brings the game to the prompt
    std::string prompt;   // what the game shows last before it waits
    std::string log;      // guess.txt afterwards
    std::string balance;  // in the farewell; empty for none
};

// Shown in test names instead of the bytes of the case.
void PrintTo(const interruption& c, std::ostream* os) { *os << c.name; }

class Interrupted : public testing::WithParamInterface<interruption>, public Process {};

// The game ends as at end of input, then dies of the signal it caught.
TEST_P(Interrupted, EndsTheGameThenDiesOfTheSignal) {
    const interruption& c = GetParam();
    const piped game = start_piped();
    ASSERT_EQ(send(game.input, c.input), 0);
    std::string shown = read_from(game.output, c.prompt);
    ASSERT_NE(shown.find(c.prompt), std::string::npos) << shown;
    kill(game.pid, c.sig);
    shown += read_from(game.output);
    close(game.output);
    const int status = wait_for(game.pid);
    close(game.input);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), c.sig);
    EXPECT_EQ(log_text(), c.log);
    if (c.balance.empty())
        EXPECT_EQ(shown.find(farewell_line), std::string::npos) << shown;
    else
        EXPECT_NE(shown.find(farewell_line + c.balance + "\n"), std::string::npos) << shown;
}

const interruption interruptions[] = {
    {"CtrlCAtTheName", SIGINT, "\n", "Enter your name : ", "", ""},
    {"TermAtTheStake", SIGTERM, "\nGuest\n30\n500\n", "Guest,enter money to bet : RS.",
     header500 + "CURRENT AMOUNT IN HAND: RS.500\n", "500"},
    {"HangUpAtTheNumber", SIGHUP, "\nGuest\n30\n500\n100\n", "Guess your number to bet between 1 to 20 :",
     header500 + "BETAMOUNT1:100\nCURRENT AMOUNT IN HAND: RS.500\n", "500"},
};

INSTANTIATE_TEST_SUITE_P(Process, Interrupted, testing::ValuesIn(interruptions),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// As PID 1 of a PID namespace (a container's first process) the game's own re-raised signal does
// not end it, as no signal that init does not catch does: it exits with 128 and the signal's
// number instead, as a shell reports a process that the signal killed.
TEST_F(Process, AsTheFirstProcessOfANamespaceAnInterruptedGameExitsWith128AndTheSignal) {
    if (geteuid() != 0) GTEST_SKIP() << "a PID namespace needs root";
#ifdef GUESSINGGAME_EMULATOR
    GTEST_SKIP() << "the emulator would be the namespace's first process";
#endif
    int to_game[2] = {-1, -1};
    int from_game[2] = {-1, -1};
    ASSERT_EQ(pipe(to_game), 0);
    ASSERT_EQ(pipe(from_game), 0);
    // The child that start makes stays outside and waits; its own child, the game, is PID 1 of the
    // new namespace. The child exits with the game's exit status, or 200 and the signal it died of.
    const pid_t outside = start({.in = to_game[0], .out = from_game[1], .err = from_game[1], .setup = [] {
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
    close(to_game[0]);
    close(from_game[1]);
    ASSERT_EQ(send(to_game[1], "\nGuest\n30\n500\n"), 0);
    const std::string shown = read_from(from_game[0], "Guest,enter money to bet : RS.");
    ASSERT_NE(shown.find("Guest,enter money to bet : RS."), std::string::npos) << shown;
    kill(-outside, SIGINT);  // the game and the child that waits for it, which ignores it
    const std::string rest = read_from(from_game[0]);
    close(from_game[0]);
    close(to_game[1]);
    EXPECT_TRUE(ends_as(wait_for(outside), std::nullopt, 128 + SIGINT));
    EXPECT_NE(rest.find(farewell_line + "500\n"), std::string::npos) << rest;
    EXPECT_EQ(log_text(), header500 + "CURRENT AMOUNT IN HAND: RS.500\n");
}

// A signal that whoever started the game ignored, as nohup ignores SIGHUP, stays ignored: the
// game plays on through it and ends as the game without it.
TEST_F(Process, ASignalIgnoredByWhoeverStartedTheGameStaysIgnored) {
    int to_game[2] = {-1, -1};
    int from_game[2] = {-1, -1};
    ASSERT_EQ(pipe(to_game), 0);
    ASSERT_EQ(pipe(from_game), 0);
    const pid_t pid = start(
        {.in = to_game[0], .out = from_game[1], .err = from_game[1], .setup = [] { (void)signal(SIGHUP, SIG_IGN); }});
    close(to_game[0]);
    close(from_game[1]);
    ASSERT_EQ(send(to_game[1], "\nGuest\n30\n500\n"), 0);
    std::string shown = read_from(from_game[0], "Guest,enter money to bet : RS.");
    ASSERT_NE(shown.find("Guest,enter money to bet : RS."), std::string::npos) << shown;
    kill(pid, SIGHUP);
    ASSERT_EQ(send(to_game[1], "100\n" + losing_guess() + "\nn\n"), 0);
    close(to_game[1]);
    shown += read_from(from_game[0]);
    close(from_game[0]);
    EXPECT_TRUE(ends_as(wait_for(pid), std::nullopt, 0));
    EXPECT_NE(shown.find(farewell_line + "400\n"), std::string::npos) << shown;
    EXPECT_EQ(log_text(), header500 + "BETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\nCURRENT AMOUNT IN HAND: RS.400\n");
}

// Signals at random moments of fast scripted games: every log is well formed and closed once.
TEST_F(Process, InterruptedAtAnyMomentTheLogIsClosedExactlyOnce) {
    const std::string script = long_script(300);
    std::mt19937 gen(20261222);
    std::uniform_int_distribution<int> delay_us(0, 3000);
    const int sigs[] = {SIGINT, SIGTERM, SIGHUP};
    const int devnull = open("/dev/null", O_WRONLY);
    ASSERT_GE(devnull, 0);
    int interrupted = 0;
    for (int run = 0; run < 150; ++run) {
        fs::remove(dir_ / "guess.txt");
        int to_game[2];
        ASSERT_EQ(pipe(to_game), 0);
        const pid_t pid = start(to_game[0], devnull, false);
        close(to_game[0]);
        ASSERT_EQ(send(to_game[1], script), 0);
        const int sig = sigs[run % 3];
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
        ASSERT_EQ(count(log, "CURRENT AMOUNT IN HAND"), log.empty() ? 0U : 1U) << log;
    }
    close(devnull);
    EXPECT_GT(interrupted, 0);
}

// An interruption frees a game blocked on a console whose reader reads no more: the game ends
// as interrupted, with its log closed, though its farewell cannot be shown.
TEST_F(Process, AnInterruptionFreesAGameBlockedOnAStalledConsole) {
    const piped game = start_piped();
    const std::string script = long_script(300);  // far more text than a pipe holds
    ASSERT_EQ(send(game.input, script), 0);
    close(game.input);
    // The console is never read: once its pipe is full, the game waits in a write.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(game.pid, SIGTERM);
    const int status = wait_for(game.pid);
    close(game.output);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    const std::string log = log_text();
    EXPECT_EQ(log_fault(log), "") << log;
    EXPECT_EQ(count(log, "CURRENT AMOUNT IN HAND"), 1U) << log;
    EXPECT_LT(count(log, "BETAMOUNT"), 300U) << log;
}

// A console write that the interruption cuts (EINTR) goes on once the reader takes more: the
// console is not lost, the game's first screen arrives whole and nothing is said on standard error.
TEST_F(Process, AConsoleWriteCutByAnInterruptionGoesOn) {
    int to_game[2] = {-1, -1};
    int from_game[2] = {-1, -1};
    int errors[2] = {-1, -1};
    ASSERT_EQ(pipe(to_game), 0);
    ASSERT_EQ(pipe(from_game), 0);
    ASSERT_EQ(pipe(errors), 0);
    // A console pipe already full: the game's first write waits and takes nothing, so that the
    // signal cuts it with EINTR.
    ASSERT_EQ(fcntl(from_game[1], F_SETPIPE_SZ, 4096), 4096);
    const std::string filler(4096, '.');
    ASSERT_EQ(send(from_game[1], filler), 0);
    const pid_t pid = start({.in = to_game[0], .out = from_game[1], .err = errors[1]});
    close(to_game[0]);
    close(from_game[1]);
    close(errors[1]);
    // Once the kernel says the game waits in its pipe write (where it can tell), the signal; the
    // reader reads once the write has ended, cut, so that it is not the reader that ends it.
    const auto in_pipe_write = [pid] {
        std::string wchan;
        std::ifstream("/proc/" + std::to_string(pid) + "/wchan") >> wchan;
        return wchan.find("pipe_write") != std::string::npos;
    };
    const auto wait_until = [](auto&& condition, std::chrono::milliseconds step) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(step);
        return condition();
    };
    EXPECT_TRUE(wait_until(in_pipe_write, std::chrono::milliseconds(20))) << "the game was not seen in its write";
    kill(pid, SIGINT);
    EXPECT_TRUE(wait_until([&] { return !in_pipe_write(); }, std::chrono::milliseconds(1)));
    // Woken, the write looks for room once more before it sees the signal: a moment for that,
    // well within the grace the game then gives its reader.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string shown = read_from(from_game[0]);
    const std::string told = read_from(errors[0]);
    for (const int fd : {to_game[1], from_game[0], errors[0]}) close(fd);
    EXPECT_TRUE(ends_as(wait_for(pid), SIGINT));
    EXPECT_EQ(told, "");
    EXPECT_EQ(shown.substr(0, filler.size()), filler);
    EXPECT_NE(shown.find(banner_screen()), std::string::npos) << shown.substr(filler.size());
}

// Games played at once in one folder, half of them under a file-size limit that cuts their
// records short: every line of the shared log is whole, and no record of a healthy game is lost.
// The healthy games stake 1 and the limited ones 2, so that each one's lines can be told apart.
class GamesAtOnce : public Process {
protected:
    static constexpr int pairs = 8;
    static constexpr int rounds = 200;

    static std::string script(int stake) {
        std::string s = "\nGuest\n30\n100000\n";
        for (int r = 1; r <= rounds; ++r)
            s += std::to_string(stake) + "\n" + std::to_string(r % 20 + 1) + (r < rounds ? "\ny\n" : "\nn\n");
        return s;
    }

    // Starts the games, sends each all of its input at once, so that they write their records
    // at the same moments, and waits for them.
    void play_at_once() {
        const int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(devnull, 0);
        std::vector<pid_t> games;
        std::vector<int> inputs;
        for (int g = 0; g < 2 * pairs; ++g) {
            const bool limited = g % 2 == 1;
            int to_game[2];
            ASSERT_EQ(pipe(to_game), 0);
            // Each limited game has a limit of its own, so that records are cut at many places.
            const rlim_t limit = 20000 + static_cast<rlim_t>(g) * 3001;
            games.push_back(start({.in = to_game[0], .out = devnull, .err = devnull, .setup = [limited, limit] {
                                       if (!limited) return;
                                       const rlimit small{limit, limit};
                                       setrlimit(RLIMIT_FSIZE, &small);
                                   }}));
            close(to_game[0]);
            inputs.push_back(to_game[1]);
        }
        for (std::size_t g = 0; g < inputs.size(); ++g) {
            EXPECT_EQ(send(inputs[g], script(g % 2 == 1 ? 2 : 1)), 0);
            close(inputs[g]);
        }
        for (const pid_t pid : games) {
            const int status = wait_for(pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        close(devnull);
    }

    void check_shared_log() const {
        const std::string log = log_text();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), '\n');
        const std::regex whole(
            "|NAME:Guest|AGE:30|AMOUNT: RS\\.[0-9]+|BETAMOUNT[0-9]+:[12]|WON RS\\.(10|20)|LOST RS\\.[12]"
            "|CURRENT AMOUNT IN HAND: RS\\.[0-9]+");
        std::map<std::string, int> healthy;  // each bet line of the healthy games, and how often it came
        for (const std::string_view line : split_lines(log)) {
            EXPECT_TRUE(std::regex_match(line.begin(), line.end(), whole)) << "a torn line: " << line;
            if (line.starts_with("BETAMOUNT") && line.ends_with(":1")) ++healthy[std::string(line)];
        }
        for (int r = 1; r <= rounds; ++r)
            EXPECT_EQ(healthy["BETAMOUNT" + std::to_string(r) + ":1"], pairs) << "bet " << r << " of a healthy game";
        EXPECT_EQ(count(log, "LOST RS.1\n") + count(log, "WON RS.10\n"), std::size_t{pairs} * rounds);
        EXPECT_GE(count(log, "CURRENT AMOUNT IN HAND"), std::size_t{pairs});
    }
};

TEST_F(GamesAtOnce, KeepEveryLineOfTheirSharedLogWhole) {
    // A cut record that another game's append overtakes is rare in one trial: five of them.
    for (int trial = 0; trial < 5; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        fs::remove(dir_ / "guess.txt");
        play_at_once();
        check_shared_log();
    }
}

// How a row sets up the game's input, its console, its log and what happens while it plays.
enum class input_setup { pipe, closed, directory, non_blocking_fed_slowly };
enum class console_setup { pipe, closed, full_device, non_blocking_slow_reader };
enum class log_setup {
    file,
    directory,
    full_device,
    fifo_without_reader,
    fifo_reader_leaves,
    fifo_stalled,  // a FIFO whose reader never reads, with room left for a header only
    size_limit,
    full_disk
};
enum class midway {
    nothing,
    log_reader_leaves,
    console_reader_leaves,
    pipe_signal_sent,
    interrupted,               // SIGTERM
    interrupted_in_log_write,  // SIGTERM once the game waits in a write to a stalled FIFO
};
// What must hold of the console and the log: the same as the game without the fault, the
// text of the row, nothing for what is not read, or (log only) records that form a chain with
// one closing line.
enum class expect { as_without_fault, exactly, not_read, well_formed };

// A row gives what differs from a game played whole on pipes in a sound folder, which ends with
// status 0, shows and logs what the same game shows and logs without the fault, and says
// nothing on standard error. Every field but the name has an initializer, so that a row names
// only what it changes.
struct fault {
    const char* name;
    input_setup stdin_is = input_setup::pipe;
    console_setup console = console_setup::pipe;
    bool stderr_closed = false;
    rlim_t open_files = 0;             // the game's limit of open descriptors, when set
    bool dev_null_unreadable = false;  // as for a user that /dev/null's mode 0622 leaves out
    bool sigpipe_ignored = false;      // by whoever started the game
    bool sigpipe_blocked = false;      // likewise
    log_setup log = log_setup::file;
    // Each write to this descriptor ("stdout", or "guess.txt": the log) returns 0, leaving errno
    // as stale_errno, through a write preloaded into the game.
    const char* writes_nothing_to = nullptr;
    int stale_errno = 0;
    std::string input{};  // sent at once
    std::string at{};     // if set: the console text after which `then` happens
    midway then = midway::nothing;
    std::string rest{};  // the input sent after that
    expect console_is = expect::as_without_fault;
    std::string console_text{};
    std::string errors{};          // standard error, exactly
    std::optional<int> dies_of{};  // a signal the game dies of; when unset, it exits with exit_code
    int exit_code = 0;
    expect log_is = expect::as_without_fault;
    std::string log_text{};
};

void PrintTo(const fault& c, std::ostream* os) { *os << c.name; }

// The game's standard output as the row sets it up: a pipe's write end (its read end in
// from_game[0]), /dev/full, or -1 for closed.
int open_console(console_setup how, int (&from_game)[2]) {
    switch (how) {
        case console_setup::closed: return -1;
        case console_setup::full_device: {
            const int fd = open("/dev/full", O_WRONLY);
            EXPECT_GE(fd, 0);
            return fd;
        }
        case console_setup::pipe:
        case console_setup::non_blocking_slow_reader: break;
    }
    if (pipe(from_game) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return -1;
    }
    if (how == console_setup::non_blocking_slow_reader) {
        EXPECT_EQ(fcntl(from_game[1], F_SETFL, fcntl(from_game[1], F_GETFL) | O_NONBLOCK), 0);
    }
    return from_game[1];
}

// What a game under a fault showed and said, and how it ended.
struct faulty_run {
    std::string console;
    std::string log_read;  // what the FIFO's reader got
    std::string told;      // standard error
    int status = 0;
};

// Reads the console as a reader that takes a little at a time, so that the game's writes find
// the pipe full.
std::string read_slowly(int fd) {
    std::string text;
    char buf[4096];
    for (ssize_t n = 0; (n = read(fd, buf, sizeof buf)) > 0;) {
        text.append(buf, static_cast<std::size_t>(n));
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return text;
}

// What fills a FIFO's page of 4096 bytes all but room for a header (34 bytes) and 10 more: not
// enough for its bet line (15) or its closing line (31).
const std::string stall_filler = std::string(4096 - 34 - 10 - 1, 'x') + "\n";
// text as Windows PowerShell 5.1's > writes it: UTF-16, little-endian, after its byte-order mark.
std::string utf16(const std::string& ascii) {
    std::string text = "\xFF\xFE";
    for (const char c : ascii) text += std::string{c, '\0'};
    return text;
}
const std::string stalled_told =
    "guessinggame: guess.txt: writing stalled after an interruption; the rest of this game, its closing line with it, "
    "is not recorded\n";

class Faulty : public testing::WithParamInterface<fault>, public Process {
protected:
    void TearDown() override {
        if (!mounted_.empty()) umount2(mounted_.c_str(), MNT_DETACH);
        Process::TearDown();
    }
    // Plays the row's game in dir under its fault.
    faulty_run play(const fault& c, const fs::path& dir) {
        const fs::path log_path = dir / "guess.txt";
        const bool log_read = c.log == log_setup::fifo_reader_leaves || c.log == log_setup::fifo_stalled;
        int log_reader = log_read ? open(log_path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        if (c.log == log_setup::fifo_stalled) stall(log_reader);
        int to_game[2] = {-1, -1};
        int from_game[2] = {-1, -1};
        int errors[2] = {-1, -1};
        faulty_run run;
        if (pipe(errors) != 0 || !open_input(c.stdin_is, to_game)) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return run;
        }
        // A game that a fault ended early takes no more: EPIPE is that, and the row's checks
        // say whether it should have ended.
        const auto feed = [&](const std::string& text) {
            if (to_game[1] < 0) return;
            const int error = send(to_game[1], text);
            EXPECT_TRUE(error == 0 || error == EPIPE) << std::strerror(error);
        };
        // The whole input is there before the game starts, so that when it first waits for input,
        // and so flushes its console, depends on the input alone; unless it is fed slowly.
        if (c.stdin_is != input_setup::non_blocking_fed_slowly) feed(c.input);
        const int console_out = open_console(c.console, from_game);
        const pid_t pid = start({.in = to_game[0],
                                 .out = console_out,
                                 .err = c.stderr_closed ? -1 : errors[1],
                                 .setup = [&c, &dir] { set_up_child(c, dir); },
                                 .cwd = dir});
        for (const int fd : {to_game[0], console_out, errors[1]})
            if (fd >= 0) close(fd);
        if (c.stdin_is == input_setup::non_blocking_fed_slowly) {
            // A few bytes at a time, each after a pause: the game finds nothing to read, again and
            // again, and must wait for its answers.
            joining_thread sender([&] {
                for (std::size_t at = 0; at < c.input.size(); at += 5) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    feed(c.input.substr(at, 5));
                }
            });
        }
        if (!c.at.empty() || c.then != midway::nothing) {
            if (!c.at.empty()) run.console = read_from(from_game[0], c.at);
            EXPECT_NE(run.console.find(c.at), std::string::npos) << run.console;
            happen(c.then, pid, from_game[0], log_reader, run);
            feed(c.rest);
        }
        if (to_game[1] >= 0) close(to_game[1]);
        if (from_game[0] >= 0) {
            run.console += c.console == console_setup::non_blocking_slow_reader ? read_slowly(from_game[0])
                                                                                : read_from(from_game[0]);
            close(from_game[0]);
        }
        run.told = without_profile_errors(read_from(errors[0]));
        close(errors[0]);
        run.status = wait_for(pid);
        if (c.log == log_setup::fifo_stalled) {
            run.log_read = read_from(log_reader, stall_filler + header500);
            close(log_reader);
        }
        return run;
    }

    // The game's standard input as the row sets it up: a pipe (its write end in to_game[1]), a
    // folder, or closed (-1). False if a pipe could not be made.
    static bool open_input(input_setup how, int (&to_game)[2]) {
        switch (how) {
            case input_setup::closed: return true;
            case input_setup::directory: to_game[0] = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC); return true;
            case input_setup::pipe: return pipe(to_game) == 0;
            case input_setup::non_blocking_fed_slowly:
                return pipe(to_game) == 0 && fcntl(to_game[0], F_SETFL, fcntl(to_game[0], F_GETFL) | O_NONBLOCK) == 0;
        }
        return false;
    }

    // What the row asks of the game's own process before it starts: limits, and the signals that
    // whoever started it ignored or blocked.
    static void set_up_child(const fault& c, const fs::path& dir) {
        if (c.open_files != 0) {
            const rlimit limit{c.open_files, c.open_files};
            setrlimit(RLIMIT_NOFILE, &limit);
        }
        if (c.dev_null_unreadable) make_dev_null_unreadable(dir);
        if (c.writes_nothing_to != nullptr) {
            setenv("LD_PRELOAD", GUESSINGGAME_WRITE_RETURNS_ZERO, 1);
            setenv("GUESS_WRITE_RETURNS_0", c.writes_nothing_to, 1);
            setenv("GUESS_WRITE_ERRNO", std::to_string(c.stale_errno).c_str(), 1);
        }
        if (c.log == log_setup::size_limit) {
            const rlimit limit{60, 60};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (c.sigpipe_ignored) (void)signal(SIGPIPE, SIG_IGN);
        if (c.sigpipe_blocked) {
            sigset_t pipe_signal;
            sigemptyset(&pipe_signal);
            sigaddset(&pipe_signal, SIGPIPE);
            sigprocmask(SIG_BLOCK, &pipe_signal, nullptr);
        }
    }

    // In a mount namespace of the game's own, a /dev/null of mode 0622 stands over the real one,
    // and the game runs as nobody, so that it can write /dev/null but not read it.
    static void make_dev_null_unreadable(const fs::path& dir) {
        const auto fail = [](const char* what) {
            const std::string text =
                std::string("setting up the unreadable /dev/null: ") + what + ": " + std::strerror(errno) + "\n";
            [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
            _exit(126);
        };
        const fs::path null = dir.parent_path() / "null";
        const int fd = open(null.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || fchmod(fd, 0622) != 0) fail("the stand-in");
        close(fd);
        // Private first: the stand-in must never show in the test's own namespace.
        if (unshare(CLONE_NEWNS) != 0) fail("unshare");
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) fail("a private /");
        if (mount(null.c_str(), "/dev/null", nullptr, MS_BIND, nullptr) != 0) fail("the bind mount");
        const gid_t nogroup = 65534;
        const uid_t nobody = 65534;
        if (setgroups(0, nullptr) != 0 || setgid(nogroup) != 0 || setuid(nobody) != 0) fail("becoming nobody");
    }

    // Makes what the row says happen while the game plays.
    static void happen(midway what, pid_t pid, int& console, int& log_reader, faulty_run& run) {
        switch (what) {
            case midway::nothing: break;
            case midway::log_reader_leaves:
                run.log_read = read_from(log_reader, header500);
                close(log_reader);
                log_reader = -1;
                break;
            case midway::console_reader_leaves:
                close(console);
                console = -1;
                break;
            case midway::pipe_signal_sent: kill(pid, SIGPIPE); break;
            case midway::interrupted: kill(pid, SIGTERM); break;
            case midway::interrupted_in_log_write:
                wait_until_stalled(log_reader);
                kill(pid, SIGTERM);
                break;
        }
    }

    // Leaves the FIFO's pipe room for a header and for no record after it: a page, filled all
    // but that and ten bytes.
    static void stall(int reader) {
        EXPECT_EQ(fcntl(reader, F_SETPIPE_SZ, 4096), 4096);
        const int writer = open(("/proc/self/fd/" + std::to_string(reader)).c_str(), O_WRONLY | O_NONBLOCK);
        EXPECT_GE(writer, 0);
        EXPECT_EQ(send(writer, stall_filler), 0);
        close(writer);
    }

    // Waits until the stalled FIFO holds the game's header, after which the game's next record
    // has no room: a moment later the game waits in its write.
    static void wait_until_stalled(int reader) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int held = 0;
        while (std::chrono::steady_clock::now() < deadline && ioctl(reader, FIONREAD, &held) == 0 &&
               static_cast<std::size_t>(held) < stall_filler.size() + header500.size())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(static_cast<std::size_t>(held), stall_filler.size() + header500.size());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    // Plays input in dir on a sound machine, and gives its console text.
    std::string play_clean(const std::string& input, const fs::path& dir) {
        const piped clean = start_piped(dir);
        EXPECT_EQ(send(clean.input, input), 0);
        close(clean.input);
        std::string console = read_from(clean.output);
        close(clean.output);
        const int status = wait_for(clean.pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        return console;
    }

    fs::path mounted_;  // the small tmpfs, while it is mounted
};

const std::string lose_one = "\nGuest\n30\n500\n100\n" + losing_guess() + "\nn\n";
const std::string lost_one_log = header500 + "BETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\n";
// A log line that fills a tmpfs of one page all but the room for a header and a bet line.
const std::string filler = std::string(4036, 'x') + "\n";

std::string log_told(const std::string& reason, bool opened) {
    return "guessinggame: guess.txt: " + reason +
           (opened ? "; the rest of this game is not recorded\n" : "; this game is not recorded\n");
}

// Sets up guess.txt in dir as the row says; gives why the row cannot run here, or nothing.
std::string set_up_log(const fault& c, const fs::path& dir, fs::path& mounted) {
    const fs::path log_path = dir / "guess.txt";
    switch (c.log) {
        case log_setup::file:
        case log_setup::size_limit: break;
        case log_setup::directory: fs::create_directory(log_path); break;
        case log_setup::full_device: fs::create_symlink("/dev/full", log_path); break;
        case log_setup::fifo_without_reader:
        case log_setup::fifo_reader_leaves:
        case log_setup::fifo_stalled:
            if (mkfifo(log_path.c_str(), 0600) != 0) return std::string("mkfifo: ") + std::strerror(errno);
            break;
        case log_setup::full_disk:
            if (geteuid() != 0) return "mounting a small tmpfs needs root";
            if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=4k") != 0)
                return std::string("a small tmpfs could not be mounted: ") + std::strerror(errno);
            mounted = dir;
            std::ofstream(log_path, std::ios::binary) << filler;
            break;
    }
    return {};
}

// Whatever breaks, the game neither hangs nor spins, keeps its log whole, tells what went wrong
// on standard error once, and exits as the fault calls for.
TEST_P(Faulty, EndsSoundlyAndSaysWhatWentWrong) {
    const fault& c = GetParam();
    // The game plays in a folder of its own; the same game on a sound machine plays beside it.
    const fs::path game_dir = dir_ / "game";
    const fs::path clean_dir = dir_ / "clean";
    fs::create_directory(game_dir);
    fs::create_directory(clean_dir);
    const fs::path log_path = game_dir / "guess.txt";
    if (const std::string why = set_up_log(c, game_dir, mounted_); !why.empty()) GTEST_SKIP() << why;
#ifdef GUESSINGGAME_EMULATOR
    if (c.writes_nothing_to != nullptr) GTEST_SKIP() << "the emulator's own writes would be preloaded too";
    if (c.open_files != 0) GTEST_SKIP() << "the emulator holds descriptors of its own";
#endif
#ifdef GUESSINGGAME_SANITIZED
    if (c.open_files != 0) GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own";
#endif
    if (c.dev_null_unreadable) {
        if (geteuid() != 0) GTEST_SKIP() << "a /dev/null of another mode needs root, in a mount namespace";
        // The game runs as nobody: its folder is open to all.
        fs::permissions(game_dir, fs::perms::all);
    }

    const faulty_run run = play(c, game_dir);
    const std::string log = fs::is_regular_file(log_path) ? log_text(game_dir) : "";
    EXPECT_TRUE(ends_as(run.status, c.dies_of, c.exit_code));
    EXPECT_EQ(run.told, c.errors);

    const bool compared = c.console_is == expect::as_without_fault || c.log_is == expect::as_without_fault;
    const std::string clean_console = compared ? play_clean(c.input + c.rest, clean_dir) : "";
    switch (c.console_is) {
        case expect::as_without_fault: EXPECT_EQ(run.console, clean_console); break;
        case expect::exactly: EXPECT_EQ(run.console, c.console_text); break;
        case expect::not_read:
        case expect::well_formed: break;
    }
    switch (c.log_is) {
        case expect::as_without_fault: EXPECT_EQ(log, log_text(clean_dir)); break;
        case expect::exactly: {
            const bool fifo = c.log == log_setup::fifo_reader_leaves || c.log == log_setup::fifo_stalled;
            EXPECT_EQ(fifo ? run.log_read : log, c.log_text);
            break;
        }
        case expect::well_formed:
            EXPECT_EQ(log_fault(log), "") << log;
            EXPECT_EQ(count(log, "CURRENT AMOUNT IN HAND"), 1U) << log;
            EXPECT_LT(count(log, "BETAMOUNT"), 100U) << "the game played on without its console";
            break;
        case expect::not_read: break;
    }
    // Whatever the file holds ends with a whole line.
    if (!log.empty()) {
        EXPECT_EQ(log.back(), '\n');
    }
}

using is = input_setup;
using cs = console_setup;
using ls = log_setup;
using ex = expect;

// The console's reader leaves at the play-again prompt, SIGPIPE as whoever started the game left
// it: the game finds out at its next write, closes its log and says so; it dies of SIGPIPE
// unless that was ignored, and then exits with status 1.
enum class sigpipe { as_default, ignored, blocked };
fault reader_leaves_the_console(const char* name, sigpipe how = sigpipe::as_default) {
    fault row{.name = name,
              .sigpipe_ignored = how == sigpipe::ignored,
              .sigpipe_blocked = how == sigpipe::blocked,
              .input = "\nGuest\n30\n500\n100\n" + losing_guess() + "\n",
              .at = again_prompt,
              .then = midway::console_reader_leaves,
              .rest = "y\n",
              .console_is = expect::not_read,
              .errors = "guessinggame: standard output: Broken pipe\n",
              .log_is = expect::exactly,
              .log_text = lost_one_log + "CURRENT AMOUNT IN HAND: RS.400\n"};
    if (how == sigpipe::ignored)
        row.exit_code = 1;
    else
        row.dies_of = SIGPIPE;
    return row;
}

const fault faults[] = {
    {.name = "StdinClosed",
     .stdin_is = is::closed,
     .console_is = ex::exactly,
     .console_text = banner_screen() + "\nPRESS \"ENTER\n",
     .log_is = ex::exactly},
    {.name = "StdinAndStdoutClosed",
     .stdin_is = is::closed,
     .console = cs::closed,
     .console_is = ex::not_read,
     .log_is = ex::exactly},
    // The game's own descriptors never take the place of a closed standard one.
    {.name = "StdinAndStdoutClosedAndDevNullUnreadable",
     .stdin_is = is::closed,
     .console = cs::closed,
     .dev_null_unreadable = true,
     .console_is = ex::not_read,
     .log_is = ex::exactly},
    // Room for the game's own descriptors and the log, and none to spare.
    {.name = "StderrClosedAndFourDescriptors",
     .stderr_closed = true,
     .open_files = 4,
     .input = lose_one,
     .log_is = ex::as_without_fault},
    {.name = "SixDescriptors", .open_files = 6, .input = lose_one},
    {.name = "LogIsADirectory",
     .log = ls::directory,
     .input = lose_one,
     .errors = log_told("Is a directory", false),
     .log_is = ex::not_read},
    {.name = "LogOnAFullDevice",
     .log = ls::full_device,
     .input = lose_one,
     .errors = log_told("No space left on device", true),
     .log_is = ex::not_read},
    {.name = "LogFifoWithoutReader",
     .log = ls::fifo_without_reader,
     .input = lose_one,
     .errors = log_told("No such device or address", false),
     .log_is = ex::not_read},
    {.name = "LogFifoReaderLeaves",
     .log = ls::fifo_reader_leaves,
     .input = "\nGuest\n30\n500\n",
     .at = stake_prompt,
     .then = midway::log_reader_leaves,
     .rest = "100\n" + losing_guess() + "\nn\n",
     .errors = log_told("Broken pipe", true),
     .log_is = ex::exactly,
     .log_text = header500},
    {.name = "LogFileSizeLimit",
     .log = ls::size_limit,
     .input = lose_one,
     .errors = log_told("File too large", true),
     .log_is = ex::exactly,
     .log_text = header500 + "BETAMOUNT1:100\n"},
    {.name = "LogOnAFullDisk",
     .log = ls::full_disk,
     .input = lose_one,
     .errors = log_told("No space left on device", true),
     .log_is = ex::exactly,
     .log_text = filler + header500 + "BETAMOUNT1:100\n"},
    {.name = "StdoutOnAFullDevice",
     .console = cs::full_device,
     .input = long_script(200),
     .console_is = ex::not_read,
     .errors = "guessinggame: standard output: No space left on device\n",
     .exit_code = 1,
     .log_is = ex::well_formed},
    reader_leaves_the_console("StdoutGone"),
    reader_leaves_the_console("StdoutGoneWithSigpipeIgnored", sigpipe::ignored),
    // Blocked is not ignored: the game still ends as its lost reader would end it.
    reader_leaves_the_console("StdoutGoneWithSigpipeBlocked", sigpipe::blocked),
    {.name = "StdoutNonBlockingWithASlowReader", .console = cs::non_blocking_slow_reader, .input = long_script(300)},
    {.name = "PipeSignalNotFromTheConsole",
     .input = "\nGuest\n30\n500\n",
     .at = stake_prompt,
     .then = midway::pipe_signal_sent,
     .rest = "100\n" + losing_guess() + "\nn\n"},
    {.name = "StdinIsADirectory",
     .stdin_is = is::directory,
     .console_is = ex::exactly,
     .console_text = banner_screen() + "\nPRESS \"ENTER\n",
     .errors = "guessinggame: standard input: Is a directory\n",
     .exit_code = 1,
     .log_is = ex::exactly},
    {.name = "StdinNonBlockingFedSlowly", .stdin_is = is::non_blocking_fed_slowly, .input = lose_one},
    {.name = "StdinInUtf16",
     .input = utf16(lose_one),
     .console_is = ex::exactly,
     .console_text = banner_screen() + "\nPRESS \"ENTER\n",
     .errors = "guessinggame: standard input: UTF-16 text; answers are read as UTF-8\n",
     .exit_code = 1,
     .log_is = ex::exactly},
    // A big-endian mark whose second byte comes with a later read than its first.
    {.name = "StdinInUtf16BigEndianSplit",
     .input = "\xFE",
     .at = "\nPRESS \"ENTER\n",
     .rest = std::string("\xFF\0\n\0G\0u\0e\0s\0t\0\n", 14),
     .console_is = ex::exactly,
     .console_text = banner_screen() + "\nPRESS \"ENTER\n",
     .errors = "guessinggame: standard input: UTF-16 text; answers are read as UTF-8\n",
     .exit_code = 1,
     .log_is = ex::exactly},
    {.name = "LogFifoStalledInterruptedAtAPrompt",
     .log = ls::fifo_stalled,
     .input = "\nGuest\n30\n500\n",
     .at = stake_prompt,
     .then = midway::interrupted,
     .errors = stalled_told,
     .dies_of = SIGTERM,
     .log_is = ex::exactly,
     .log_text = stall_filler + header500},
    {.name = "LogFifoStalledInterruptedInAWrite",
     .log = ls::fifo_stalled,
     .input = lose_one,
     .then = midway::interrupted_in_log_write,
     .console_is = ex::not_read,
     .errors = stalled_told,
     .dies_of = SIGTERM,
     .log_is = ex::exactly,
     .log_text = stall_filler + header500},
};

// A write that returns 0 takes nothing and says nothing: whatever errno an earlier call left
// (none, EAGAIN, EINTR), the game neither tries it for ever nor waits, and tells it as EIO on
// the console and as a full disk on the log.
fault console_writes_nothing(const char* name, int stale_errno) {
    return {.name = name,
            .writes_nothing_to = "stdout",
            .stale_errno = stale_errno,
            .input = lose_one,
            .console_is = ex::exactly,
            .errors = "guessinggame: standard output: Input/output error\n",
            .exit_code = 1,
            .log_is = ex::well_formed};
}
fault log_writes_nothing(const char* name, int stale_errno) {
    return {.name = name,
            .writes_nothing_to = "guess.txt",
            .stale_errno = stale_errno,
            .input = lose_one,
            .errors = log_told("No space left on device", true),
            .log_is = ex::exactly};
}
const fault writes_of_nothing[] = {
    console_writes_nothing("StdoutWriteReturns0", 0),
    console_writes_nothing("StdoutWriteReturns0AfterEagain", EAGAIN),
    console_writes_nothing("StdoutWriteReturns0AfterEintr", EINTR),
    log_writes_nothing("LogWriteReturns0", 0),
    log_writes_nothing("LogWriteReturns0AfterEagain", EAGAIN),
    log_writes_nothing("LogWriteReturns0AfterEintr", EINTR),
};

INSTANTIATE_TEST_SUITE_P(WriteReturns0, Faulty, testing::ValuesIn(writes_of_nothing),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

INSTANTIATE_TEST_SUITE_P(Process, Faulty, testing::ValuesIn(faults),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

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
    joining_thread writer([&] {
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

// What --history is given to read, and where its output goes.
enum class history_file { log, missing, directory, unreadable, read_error };
enum class history_output { pipe, closed, full_device, pipe_without_reader };

struct history_row {
    const char* name;
    history_file file = history_file::log;
    history_output output = history_output::pipe;
    std::optional<int> dies_of{};  // a signal the game dies of; when unset, it exits with exit_code
    int exit_code = 0;
    std::string shown{};  // standard output, exactly
    std::string told{};   // standard error, exactly
};

void PrintTo(const history_row& c, std::ostream* os) { *os << c.name; }

class History : public testing::WithParamInterface<history_row>, public Process {};

const std::string history_log =
    "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\n"
    "CURRENT AMOUNT IN HAND: RS.400\n";

// --history reads its file and only reads it, answers at once without waiting on its input, and
// says why when the file cannot be read or its output written.
TEST_P(History, ReadsTheLogOrSaysWhyNot) {
    const history_row& c = GetParam();
    std::string file = "guess.txt";
    std::function<void()> setup = [] { setenv("COLUMNS", "40", 1); };
    switch (c.file) {
        case history_file::log: break;
        case history_file::missing: file = "missing.txt"; break;
        case history_file::directory:
            file = "folder";
            fs::create_directory(dir_ / file);
            break;
        case history_file::unreadable:
            // Root reads any file: the game then runs as nobody, who may not.
            if (geteuid() == 0)
                setup = [] {
                    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
                };
            break;
        case history_file::read_error:
#ifdef GUESSINGGAME_EMULATOR
            GTEST_SKIP() << "the emulator answers for the game's /proc/self/mem";
#endif
            // A file that opens but fails to read: the game's own memory where nothing is mapped.
            file = "/proc/self/mem";
            break;
    }
    std::ofstream(dir_ / "guess.txt", std::ios::binary) << history_log;
    if (c.file == history_file::unreadable) fs::permissions(dir_ / "guess.txt", fs::perms::none);
    int out[2];
    int err[2];
    int in[2];  // an input that never ends: the option must not wait on it
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(err), 0);
    ASSERT_EQ(pipe(in), 0);
    const int console = c.output == history_output::full_device ? open("/dev/full", O_WRONLY | O_CLOEXEC)
                        : c.output == history_output::closed    ? -1
                                                                : out[1];
    if (c.output == history_output::pipe_without_reader) {
        close(out[0]);
        out[0] = -1;
    }
    const pid_t pid = start({.in = in[0], .out = console, .err = err[1], .setup = setup, .args = {"--history", file}});
    for (const int fd : {in[0], out[1], err[1], console})
        if (fd >= 0) close(fd);
    const std::string shown = out[0] >= 0 ? read_from(out[0]) : "";
    const std::string told = read_from(err[0]);
    const int status = wait_for(pid);
    for (const int fd : {in[1], out[0], err[0]})
        if (fd >= 0) close(fd);
    EXPECT_TRUE(ends_as(status, c.dies_of, c.exit_code));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(told, c.told);
    if (c.file == history_file::unreadable) fs::permissions(dir_ / "guess.txt", fs::perms::owner_all);
    EXPECT_EQ(log_text(), history_log);
    EXPECT_FALSE(fs::exists(dir_ / "missing.txt"));
}

const history_row history_rows[] = {
    {.name = "ALog",
     .shown = "Games\n"
              "    #  Name              Deposit  Rounds   Won      Left       Net\n"
              "    1  Guest                 500       1     0       400      -100\n"
              "\n"
              "Players\n"
              "  Name             Games  Rounds   Won  Deposited      Left       Net      Best\n"
              "  Guest                1       1     0        500       400      -100       400\n"
              "\n"
              "Net results, one # for about 6.66667\n"
              "  Guest ###############|\n"},
    {.name = "AMissingFile",
     .file = history_file::missing,
     .exit_code = 1,
     .told = "guessinggame: missing.txt: No such file or directory\n"},
    {.name = "ADirectory",
     .file = history_file::directory,
     .exit_code = 1,
     .told = "guessinggame: folder: Is a directory\n"},
    {.name = "AnUnreadableFile",
     .file = history_file::unreadable,
     .exit_code = 1,
     .told = "guessinggame: guess.txt: Permission denied\n"},
    {.name = "AFileThatFailsToRead",
     .file = history_file::read_error,
     .exit_code = 1,
     .told = "guessinggame: /proc/self/mem: Input/output error\n"},
    {.name = "StdoutClosed",
     .output = history_output::closed,
     .exit_code = 1,
     .told = "guessinggame: standard output: Bad file descriptor\n"},
    {.name = "StdoutOnAFullDevice",
     .output = history_output::full_device,
     .exit_code = 1,
     .told = "guessinggame: standard output: No space left on device\n"},
    // A reader gone is told, and then ends the game as a broken pipe does.
    {.name = "StdoutWithoutAReader",
     .output = history_output::pipe_without_reader,
     .dies_of = SIGPIPE,
     .told = "guessinggame: standard output: Broken pipe\n"},
};

INSTANTIATE_TEST_SUITE_P(Process, History, testing::ValuesIn(history_rows),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// --history of guess.txt, a FIFO: the game, its input and output on a device.
class HistoryOfAFifo : public Process {
protected:
    // Starts the game with its input and output on device, and opens the FIFO's writing end,
    // which the open has once the game has the FIFO open for reading.
    void start_on(const char* device) {
        ASSERT_EQ(mkfifo((dir_ / "guess.txt").c_str(), 0600), 0);
        int err[2];
        ASSERT_EQ(pipe(err), 0);
        const int console = open(device, O_RDWR | O_CLOEXEC);
        ASSERT_GE(console, 0);
        pid_ = start({.in = console, .out = console, .err = err[1], .args = {"--history", "guess.txt"}});
        close(err[1]);
        close(console);
        errors_ = err[0];
        writer_ = open((dir_ / "guess.txt").c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(writer_, 0);
    }
    // Waits for the game to end, the FIFO still open; then what it told.
    int wait_and_read_told(std::string& told) const {
        const int status = wait_for(pid_);
        told = read_from(errors_);
        return status;
    }
    void TearDown() override {
        for (const int fd : {writer_, errors_})
            if (fd >= 0) close(fd);
        Process::TearDown();
    }
    pid_t pid_ = -1;
    int errors_ = -1;
    int writer_ = -1;
};

// --history of a FIFO reads it for as long as its writer keeps it open: a signal meanwhile ends
// the reading at once, and the game by that signal.
TEST_F(HistoryOfAFifo, EndsByASignalThatComesWhileItWaits) {
    start_on("/dev/null");
    const int writer = writer_;
    const pid_t pid = pid_;
    // What it writes the game has read once the FIFO holds nothing, past the setting up of its
    // signals.
    ASSERT_EQ(write(writer, history_log.data(), history_log.size()), static_cast<ssize_t>(history_log.size()));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int unread = 1;
    while (ioctl(writer, FIONREAD, &unread) == 0 && unread > 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(unread, 0) << "the game did not read the FIFO";
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    std::string told;
    EXPECT_TRUE(ends_as(wait_and_read_told(told), SIGTERM));
    EXPECT_EQ(told, "");
}

// --history stops reading once its output is lost: a FIFO whose writer still has games to give,
// and keeps it open, does not keep it waiting.
TEST_F(HistoryOfAFifo, ReadsNoMoreOnceItsOutputIsLost) {
    start_on("/dev/full");
    const int writer = writer_;
    ASSERT_EQ(fcntl(writer, F_SETFL, fcntl(writer, F_GETFL) | O_NONBLOCK), 0);
    // Far more games than one block of the reader's, and far more than the output's buffer.
    std::string games;
    for (int i = 0; i < 20000; ++i) games += history_log;
    std::size_t written = 0;
    bool reader_gone = false;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (written < games.size() && !reader_gone && std::chrono::steady_clock::now() < limit) {
        pollfd p{writer, POLLOUT, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = write(writer, games.data() + written, games.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        reader_gone = n < 0 && errno == EPIPE;
    }
    EXPECT_TRUE(reader_gone) << written << " of " << games.size() << " bytes read";
    std::string told;
    EXPECT_TRUE(ends_as(wait_and_read_told(told), std::nullopt, 1));
    EXPECT_EQ(told, "guessinggame: standard output: No space left on device\n");
}

}  // namespace
}  // namespace guessinggame
