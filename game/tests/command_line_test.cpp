// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The built game's options: --help, --version and refused arguments, which answer without a
// game, wherever their answer goes; and --history, of a file, of a FIFO, or of what cannot be read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "game/app/version.h"
#include "game/tests/process.h"

namespace guessinggame {
namespace {

// The rows are shown by name: gtest finds PrintTo here by argument-dependent lookup, unseen by tidy.
using guessinggame::PrintTo;  // NOLINT(misc-unused-using-decls)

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
    const std::string proc = proc_of(pid);
    const std::string test_command = text_of("/proc/self/cmdline");
    const auto asleep_or_ended = [&] {
        const char state = state_of(proc).state;
        return state == 0 || state == 'Z' || (state == 'S' && text_of(proc + "/cmdline") != test_command);
    };
    EXPECT_TRUE(eventually(asleep_or_ended)) << "the program neither slept nor ended";
}

// --help, --version and a refused argument answer at once, read no input and leave no guess.txt.
TEST_P(CommandLine, AnswersWithoutAGame) {
    const no_game& c = GetParam();
    pipe_ends out = make_pipe();
    pipe_ends err = make_pipe();
    pipe_ends in = make_pipe();  // an input that never ends: a game would wait on it
    ASSERT_TRUE(out.read.is_open() && err.read.is_open() && in.read.is_open());
    const fs::path answer_file = dir_ / "answer.txt";
    descriptor opened;  // the console, where it is not the pipe
    std::size_t filled = 0;
    switch (c.out) {
        case answer_to::pipe:
        case answer_to::closed: break;
        case answer_to::full_device: opened.reset(open("/dev/full", O_WRONLY | O_CLOEXEC)); break;
        case answer_to::over_size_limit:
            opened.reset(open(answer_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
            break;
        case answer_to::full_nonblocking:
            ASSERT_EQ(fcntl(out.write.get(), F_SETFL, fcntl(out.write.get(), F_GETFL) | O_NONBLOCK), 0);
            filled = fill(out.write.get());
            break;
    }
    const int console = c.out == answer_to::closed ? -1 : opened.is_open() ? opened.get() : out.write.get();
    const auto no_room = [] {
        const rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
    };
    const pid_t pid = start({.in = in.read.get(),
                             .out = console,
                             .err = err.write.get(),
                             .setup = c.out == answer_to::over_size_limit ? std::function<void()>(no_room) : nullptr,
                             .args = c.args});
    in.read.reset();
    out.write.reset();
    err.write.reset();
    opened.reset();
    if (c.out == answer_to::full_nonblocking) wait_until_asleep(pid);
    std::string shown = read_from(out.read.get());
    const std::string told = without_profile_errors(read_from(err.read.get()));
    EXPECT_TRUE(ends_as(wait_for(pid), std::nullopt, c.exit_code));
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

INSTANTIATE_TEST_SUITE_P(Process, CommandLine, testing::ValuesIn(no_games), by_row_name{});

// What --history is given to read, and where its output goes.
enum class history_file { log, missing, directory, unreadable, read_error };
enum class history_output { pipe, closed, full_device, pipe_without_reader };

struct history_row {
    const char* name;
    history_file file = history_file::log;
    history_output output = history_output::pipe;
    bool stdin_closed = false;
    std::optional<int> dies_of{};  // a signal the game dies of; when unset, it exits with exit_code
    int exit_code = 0;
    std::string shown{};  // standard output, exactly
    std::string told{};   // standard error, exactly
};

class History : public testing::WithParamInterface<history_row>, public Process {};

const std::string history_log =
    "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\n"
    "CURRENT AMOUNT IN HAND: RS.400\n";

// --history reads its file and only reads it, answers at once without waiting on its input, and
// says why when the file cannot be read or its output written.
TEST_P(History, ReadsTheLogOrSaysWhyNot) {
    const history_row& c = GetParam();
    std::string file = "guess.txt";
    std::function<void()> setup;
    switch (c.file) {
        case history_file::log: break;
        case history_file::missing: file = "missing.txt"; break;
        case history_file::directory:
            file = "folder";
            fs::create_directory(dir_ / file);
            break;
        case history_file::unreadable:
            // Root reads any file: the game then runs without that right.
            if (geteuid() == 0)
                setup = [] {
                    if (!drop_rights_over_files()) _exit(126);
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
    pipe_ends out = make_pipe();
    pipe_ends err = make_pipe();
    pipe_ends in = make_pipe();  // an input that never ends: the option must not wait on it
    ASSERT_TRUE(out.read.is_open() && err.read.is_open() && in.read.is_open());
    const descriptor full(c.output == history_output::full_device ? open("/dev/full", O_WRONLY | O_CLOEXEC) : -1);
    const int console = c.output == history_output::full_device ? full.get()
                        : c.output == history_output::closed    ? -1
                                                                : out.write.get();
    if (c.output == history_output::pipe_without_reader) out.read.reset();
    const pid_t pid = start({.in = c.stdin_closed ? -1 : in.read.get(),
                             .out = console,
                             .err = err.write.get(),
                             .setup = setup,
                             .args = {"--history", file},
                             .env = {"COLUMNS=40"}});
    in.read.reset();
    out.write.reset();
    err.write.reset();
    const std::string shown = out.read.is_open() ? read_from(out.read.get()) : "";
    const std::string told = read_from(err.read.get());
    const int status = wait_for(pid);
    EXPECT_TRUE(ends_as(status, c.dies_of, c.exit_code));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(told, c.told);
    if (c.file == history_file::unreadable) fs::permissions(dir_ / "guess.txt", fs::perms::owner_all);
    EXPECT_EQ(log_text(), history_log);
    EXPECT_FALSE(fs::exists(dir_ / "missing.txt"));
}

const std::string history_of_the_log =
    "Games\n"
    "    #  Name              Deposit  Rounds   Won      Left       Net\n"
    "    1  Guest                 500       1     0       400      -100\n"
    "\n"
    "Players\n"
    "  Name             Games  Rounds   Won  Deposited      Left       Net      Best\n"
    "  Guest                1       1     0        500       400      -100       400\n"
    "\n"
    "Net results, one # for about 6.66667\n"
    "  Guest ###############|\n";

const history_row history_rows[] = {
    {.name = "ALog", .shown = history_of_the_log},
    // A closed standard input is no closed standard output.
    {.name = "ALogWithStdinClosed", .stdin_closed = true, .shown = history_of_the_log},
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
    // A reader gone has read what it wanted: the history ends without a word, as a broken pipe
    // ends cat.
    {.name = "StdoutWithoutAReader", .output = history_output::pipe_without_reader, .dies_of = SIGPIPE},
};

INSTANTIATE_TEST_SUITE_P(Process, History, testing::ValuesIn(history_rows), by_row_name{});

// --history of guess.txt, a FIFO: the game, its input and output on a device.
class HistoryOfAFifo : public Process {
protected:
    // Starts the game with its input and output on device, and opens the FIFO's writing end,
    // which the open has once the game has the FIFO open for reading; or, without a writer,
    // leaves the game waiting in its open.
    void start_on(const char* device, bool with_writer = true) {
        ASSERT_EQ(mkfifo((dir_ / "guess.txt").c_str(), 0600), 0);
        pipe_ends err = make_pipe();
        ASSERT_TRUE(err.read.is_open());
        const descriptor console(open(device, O_RDWR | O_CLOEXEC));
        ASSERT_TRUE(console.is_open());
        pid_ = start(
            {.in = console.get(), .out = console.get(), .err = err.write.get(), .args = {"--history", "guess.txt"}});
        errors_ = std::move(err.read);
        if (!with_writer) return;
        writer_.reset(open((dir_ / "guess.txt").c_str(), O_WRONLY | O_CLOEXEC));
        ASSERT_TRUE(writer_.is_open());
    }
    // Waits for the game to end, the FIFO still open; then what it told.
    int wait_and_read_told(std::string& told) const {
        const int status = wait_for(pid_);
        told = read_from(errors_.get());
        return status;
    }
    pid_t pid_ = -1;
    descriptor errors_;
    descriptor writer_;
};

// --history of a FIFO reads it for as long as its writer keeps it open: a signal meanwhile ends
// the reading at once, and the game by that signal.
TEST_F(HistoryOfAFifo, EndsByASignalThatComesWhileItWaits) {
    start_on("/dev/null");
    const int writer = writer_.get();
    const pid_t pid = pid_;
    // What it writes the game has read once the FIFO holds nothing, past the setting up of its
    // signals.
    ASSERT_EQ(write(writer, history_log.data(), history_log.size()), static_cast<ssize_t>(history_log.size()));
    const auto drained = [writer] {
        int unread = 1;
        return ioctl(writer, FIONREAD, &unread) == 0 && unread == 0;
    };
    EXPECT_TRUE(eventually(drained)) << "the game did not read the FIFO";
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    std::string told;
    EXPECT_TRUE(ends_as(wait_and_read_told(told), SIGTERM));
    EXPECT_EQ(told, "");
}

// --history of a FIFO that no writer has opened waits in its open: a signal meanwhile ends the
// game by that signal, without a word, as a signal that comes while it reads does.
TEST_F(HistoryOfAFifo, EndsByASignalThatComesBeforeAWriterOpensIt) {
    start_on("/dev/null", false);
    wait_until_asleep(pid_);
    ASSERT_EQ(kill(pid_, SIGTERM), 0);
    std::string told;
    EXPECT_TRUE(ends_as(wait_and_read_told(told), SIGTERM));
    EXPECT_EQ(told, "");
}

// --history stops reading once its output is lost: a FIFO whose writer still has games to give,
// and keeps it open, does not keep it waiting.
TEST_F(HistoryOfAFifo, ReadsNoMoreOnceItsOutputIsLost) {
    start_on("/dev/full");
    const int writer = writer_.get();
    ASSERT_EQ(fcntl(writer, F_SETFL, fcntl(writer, F_GETFL) | O_NONBLOCK), 0);
    // Far more games than one block of the reader's, and far more than the output's buffer.
    std::string games;
    for (int i = 0; i < 20000; ++i) games += history_log;
    std::size_t written = 0;
    bool reader_gone = false;
    (void)eventually([&] {
        pollfd p{writer, POLLOUT, 0};
        if (poll(&p, 1, 0) > 0) {
            const ssize_t n = write(writer, games.data() + written, games.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            reader_gone = n < 0 && errno == EPIPE;
        }
        return written == games.size() || reader_gone;
    });
    EXPECT_TRUE(reader_gone) << written << " of " << games.size() << " bytes read";
    std::string told;
    EXPECT_TRUE(ends_as(wait_and_read_told(told), std::nullopt, 1));
    EXPECT_EQ(told, "guessinggame: standard output: No space left on device\n");
}

// --history | head -1: a reader that leaves after the first line, the history still being
// written, ends it silently, as it ends cat: by SIGPIPE, or, where SIGPIPE is ignored, with 0.
TEST_F(Process, HistoryToAReaderThatLeavesEarlyEndsSilently) {
    std::string log;
    for (int i = 0; i < 20000; ++i) log += history_log;  // far more history than a pipe holds
    std::ofstream(dir_ / "guess.txt", std::ios::binary) << log;
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE at its default");
        pipe_ends out = make_pipe();
        pipe_ends err = make_pipe();
        ASSERT_TRUE(out.read.is_open() && err.read.is_open());
        std::function<void()> setup = [] {};
        if (ignored)
            setup = [] {
                if (std::signal(SIGPIPE, SIG_IGN) == SIG_ERR) _exit(126);
            };
        const pid_t pid =
            start({.out = out.write.get(), .err = err.write.get(), .setup = setup, .args = {"--history"}});
        out.write.reset();
        err.write.reset();
        EXPECT_NE(read_from(out.read.get(), "\n").find("Games\n"), std::string::npos);
        out.read.reset();
        const std::string told = read_from(err.read.get());
        EXPECT_TRUE(ends_as(wait_for(pid), ignored ? std::nullopt : std::optional<int>(SIGPIPE)));
        EXPECT_EQ(told, "");
    }
    EXPECT_EQ(log_text(), log);
}

// A refusal that cannot be said, standard error being full, ends the program all the same, with
// 1 for the failure to say why, where a refusal said ends with 2.
TEST_F(Process, ARefusalThatCannotBeSaidEndsWithOne) {
    pipe_ends in = make_pipe();
    pipe_ends out = make_pipe();
    const descriptor full(open("/dev/full", O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(in.read.is_open() && out.read.is_open() && full.is_open());
    const pid_t pid = start({.in = in.read.get(), .out = out.write.get(), .err = full.get(), .args = {"--bogus"}});
    in.read.reset();
    out.write.reset();
    EXPECT_TRUE(ends_as(wait_for(pid), std::nullopt, 1));
    EXPECT_EQ(read_from(out.read.get()), "");
    EXPECT_FALSE(fs::exists(dir_ / "guess.txt"));
}

}  // namespace
}  // namespace guessinggame
