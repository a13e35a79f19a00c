// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The built game on a broken machine: closed, full, stalled or refused input, console and log,
// too few descriptors, writes that take nothing, signals it did not ask for, and answers that
// flood its memory. Whatever breaks, it ends soundly and says what went wrong.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/platform/consolebuf.h"
#include "game/testing/gamecheck.h"
#include "game/testing/joining_thread.h"
#include "game/tests/process.h"

namespace guessinggame {
namespace {

// The rows are shown by name: gtest finds PrintTo here by argument-dependent lookup, unseen by tidy.
using guessinggame::PrintTo;  // NOLINT(misc-unused-using-decls)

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

// The game's standard output as the row sets it up: a pipe (its read end for the test), /dev/full,
// or closed.
pipe_ends open_console(console_setup how) {
    switch (how) {
        case console_setup::closed: return {};
        case console_setup::full_device: {
            pipe_ends device{.read = {}, .write = descriptor(open("/dev/full", O_WRONLY | O_CLOEXEC))};
            EXPECT_TRUE(device.write.is_open()) << "/dev/full: " << std::strerror(errno);
            return device;
        }
        case console_setup::pipe:
        case console_setup::non_blocking_slow_reader: break;
    }
    pipe_ends console = make_pipe();
    EXPECT_TRUE(console.read.is_open()) << "pipe: " << std::strerror(errno);
    if (how == console_setup::non_blocking_slow_reader) {
        EXPECT_EQ(fcntl(console.write.get(), F_SETFL, fcntl(console.write.get(), F_GETFL) | O_NONBLOCK), 0);
    }
    return console;
}

// What a game under a fault showed and said, and how it ended.
struct faulty_run {
    std::string console;
    std::string log_read;  // what the FIFO's reader got
    std::string told;      // standard error
    int status = 0;
};

// Reads the console as a reader that takes a page only once the pipe is full, and the rest
// once the game has ended, so that the game's writes find the pipe full.
std::string read_when_full(int fd) {
    const auto full_or_hung_up = [fd] {
        pollfd p{fd, POLLIN, 0};
        return pipe_full(fd) || (poll(&p, 1, 0) > 0 && (p.revents & POLLHUP) != 0);
    };
    std::string text;
    char buf[4096];
    for (ssize_t n = 0; eventually(full_or_hung_up) && (n = read(fd, buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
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
        descriptor log_reader(log_read ? open(log_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1);
        if (c.log == log_setup::fifo_stalled) stall(log_reader.get());
        faulty_run run;
        pipe_ends errors = make_pipe();
        pipe_ends to_game = open_input(c.stdin_is);
        if (!errors.read.is_open() || (c.stdin_is != input_setup::closed && !to_game.read.is_open())) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return run;
        }
        // A game that a fault ended early takes no more: EPIPE is that, and the row's checks
        // say whether it should have ended.
        const auto feed = [&](const std::string& text) {
            if (!to_game.write.is_open()) return;
            const int error = send(to_game.write.get(), text);
            EXPECT_TRUE(error == 0 || error == EPIPE) << std::strerror(error);
        };
        // The whole input is there before the game starts, so that when it first waits for input,
        // and so flushes its console, depends on the input alone; unless it is fed slowly.
        if (c.stdin_is != input_setup::non_blocking_fed_slowly) feed(c.input);
        pipe_ends console = open_console(c.console);
        const child_setup setup(c, dir);
        const pid_t pid = start({.in = to_game.read.get(),
                                 .out = console.write.get(),
                                 .err = c.stderr_closed ? -1 : errors.write.get(),
                                 .setup = [&setup] { setup.run(); },
                                 .cwd = dir,
                                 .env = setup.env});
        to_game.read.reset();
        console.write.reset();
        errors.write.reset();
        if (c.stdin_is == input_setup::non_blocking_fed_slowly) {
            // A few bytes at a time, each once the game has read all before and sleeps: it finds
            // nothing to read, again and again, and must wait for its answers.
            joining_thread sender([&] {
                const int in = to_game.write.get();
                for (std::size_t at = 0; at < c.input.size(); at += 5) {
                    EXPECT_TRUE(eventually([&] { return pipe_held(in) == 0 && asleep(proc_of(pid)); }));
                    feed(c.input.substr(at, 5));
                }
            });
        }
        if (!c.at.empty() || c.then != midway::nothing) {
            if (!c.at.empty()) run.console = read_from(console.read.get(), c.at);
            EXPECT_NE(run.console.find(c.at), std::string::npos) << run.console;
            happen(c.then, pid, console.read, log_reader, run);
            feed(c.rest);
        }
        to_game.write.reset();
        if (console.read.is_open()) {
            run.console += c.console == console_setup::non_blocking_slow_reader ? read_when_full(console.read.get())
                                                                                : read_from(console.read.get());
            console.read.reset();
        }
        run.told = without_profile_errors(read_from(errors.read.get()));
        run.status = wait_for(pid);
        if (c.log == log_setup::fifo_stalled) run.log_read = read_from(log_reader.get(), stall_filler + header500);
        return run;
    }

    // The game's standard input as the row sets it up: a pipe (its write end for the test), a
    // folder, or closed. Neither end is open if a pipe could not be made.
    static pipe_ends open_input(input_setup how) {
        switch (how) {
            case input_setup::closed: break;
            case input_setup::directory:
                return {.read = descriptor(open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC)), .write = {}};
            case input_setup::pipe: return make_pipe();
            case input_setup::non_blocking_fed_slowly: {
                pipe_ends input = make_pipe();
                if (input.read.is_open() &&
                    fcntl(input.read.get(), F_SETFL, fcntl(input.read.get(), F_GETFL) | O_NONBLOCK) != 0)
                    return {};
                return input;
            }
        }
        return {};
    }

    // What the row asks of the game's own process before it starts: its environment, limits, a
    // /dev/null it cannot read, and the signals that whoever started it ignored or blocked. All
    // is made before the fork; run() only makes the calls, which are async-signal-safe.
    class child_setup {
    public:
        child_setup(const fault& c, const fs::path& dir) : c_(c), null_(dir.parent_path() / "null") {
            if (c.writes_nothing_to != nullptr)
                env = {std::string("LD_PRELOAD=") + GUESSINGGAME_WRITE_RETURNS_ZERO,
                       std::string("GUESS_WRITE_RETURNS_0=") + c.writes_nothing_to,
                       "GUESS_WRITE_ERRNO=" + std::to_string(c.stale_errno)};
        }
        void run() const {
            if (c_.open_files != 0) {
                const rlimit limit{c_.open_files, c_.open_files};
                setrlimit(RLIMIT_NOFILE, &limit);
            }
            if (c_.dev_null_unreadable) make_dev_null_unreadable();
            if (c_.log == log_setup::size_limit) {
                const rlimit limit{60, 60};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (c_.sigpipe_ignored) (void)signal(SIGPIPE, SIG_IGN);
            if (c_.sigpipe_blocked) {
                sigset_t pipe_signal;
                sigemptyset(&pipe_signal);
                sigaddset(&pipe_signal, SIGPIPE);
                sigprocmask(SIG_BLOCK, &pipe_signal, nullptr);
            }
        }
        std::vector<std::string> env;

    private:
        // In a mount namespace of the game's own, a /dev/null of mode 0222 stands over the real
        // one, and the game runs without root's rights over files, so that it can write
        // /dev/null but not read it.
        void make_dev_null_unreadable() const {
            const auto fail = [](std::string_view what) {
                const std::string_view lead = "setting up the unreadable /dev/null failed: ";
                [[maybe_unused]] const ssize_t a = write(STDERR_FILENO, lead.data(), lead.size());
                [[maybe_unused]] const ssize_t b = write(STDERR_FILENO, what.data(), what.size());
                _exit(126);
            };
            const descriptor stand_in(open(null_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
            if (!stand_in.is_open() || fchmod(stand_in.get(), 0222) != 0) fail("the stand-in\n");
            // Private first: the stand-in must never show in the test's own namespace.
            if (unshare(CLONE_NEWNS) != 0) fail("unshare\n");
            if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) fail("a private /\n");
            if (mount(null_.c_str(), "/dev/null", nullptr, MS_BIND, nullptr) != 0) fail("the bind mount\n");
            if (!drop_rights_over_files()) fail("dropping root's rights over files\n");
        }

        const fault& c_;
        fs::path null_;
    };

    // Makes what the row says happen while the game plays.
    static void happen(midway what, pid_t pid, descriptor& console, descriptor& log_reader, faulty_run& run) {
        switch (what) {
            case midway::nothing: break;
            case midway::log_reader_leaves:
                run.log_read = read_from(log_reader.get(), header500);
                log_reader.reset();
                break;
            case midway::console_reader_leaves: console.reset(); break;
            case midway::pipe_signal_sent: kill(pid, SIGPIPE); break;
            case midway::interrupted: kill(pid, SIGTERM); break;
            case midway::interrupted_in_log_write:
                wait_until_stalled(pid, log_reader.get());
                kill(pid, SIGTERM);
                break;
        }
    }

    // Leaves the FIFO's pipe room for a header and for no record after it: a page, filled all
    // but that and ten bytes.
    static void stall(int reader) {
        EXPECT_EQ(fcntl(reader, F_SETPIPE_SZ, 4096), 4096);
        const descriptor writer(open(("/proc/self/fd/" + std::to_string(reader)).c_str(), O_WRONLY | O_NONBLOCK));
        EXPECT_TRUE(writer.is_open());
        EXPECT_EQ(send(writer.get(), stall_filler), 0);
    }

    // Waits until the stalled FIFO holds the game's header, after which the game's next record
    // has no room, and then until the game waits in its write of that record.
    static void wait_until_stalled(pid_t pid, int reader) {
        const auto header_in = [reader] {
            int held = 0;
            return ioctl(reader, FIONREAD, &held) == 0 &&
                   static_cast<std::size_t>(held) >= stall_filler.size() + header500.size();
        };
        EXPECT_TRUE(eventually(header_in)) << "the header never came";
        EXPECT_TRUE(eventually([pid] { return waits_in(proc_of(pid), "pipe_write"); }))
            << "the game was not seen in its write";
    }

    // Plays input in dir on a sound machine, and gives its console text.
    std::string play_clean(const std::string& input, const fs::path& dir) {
        piped clean = start_piped(dir);
        EXPECT_EQ(send(clean.input.get(), input), 0);
        clean.input.reset();
        std::string console = read_from(clean.output.get());
        EXPECT_TRUE(ends_as(wait_for(clean.pid), std::nullopt));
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
    }

    const faulty_run run = play(c, game_dir);
    const std::string log = fs::is_regular_file(log_path) ? log_text(game_dir) : "";
    EXPECT_TRUE(ends_as(run.status, c.dies_of, c.exit_code));
    EXPECT_EQ(run.told, c.errors);

    const bool compared = c.console_is == expect::as_without_fault || c.log_is == expect::as_without_fault ||
                          c.log_is == expect::well_formed;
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
        case expect::well_formed: {
            EXPECT_EQ(log_fault(log), "") << log;
            EXPECT_EQ(count(log, "CURRENT AMOUNT IN HAND"), 1U) << log;
            // The console is lost at its first write, when its buffer is first full: the game
            // ends at its next question, having taken at most the answer to a stake prompt that
            // the write did not take.
            const std::string first_write = clean_console.substr(0, consolebuf::buffer_size);
            EXPECT_LE(count(log, "BETAMOUNT"), count(first_write, stake_prompt) + 1)
                << "the game played on without its console";
            break;
        }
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
     .input = long_game(200),
     .console_is = ex::not_read,
     .errors = "guessinggame: standard output: No space left on device\n",
     .exit_code = 1,
     .log_is = ex::well_formed},
    reader_leaves_the_console("StdoutGone"),
    reader_leaves_the_console("StdoutGoneWithSigpipeIgnored", sigpipe::ignored),
    // Blocked is not ignored: the game still ends as its lost reader would end it.
    reader_leaves_the_console("StdoutGoneWithSigpipeBlocked", sigpipe::blocked),
    {.name = "StdoutNonBlockingWithASlowReader", .console = cs::non_blocking_slow_reader, .input = long_game(300)},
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

INSTANTIATE_TEST_SUITE_P(WriteReturns0, Faulty, testing::ValuesIn(writes_of_nothing), by_row_name{});

INSTANTIATE_TEST_SUITE_P(Process, Faulty, testing::ValuesIn(faults), by_row_name{});

struct flood {
    const char* name;
    std::string before;  // then `size` bytes of `fill`, then `after`
    char fill;
    std::string after;
    std::string log;
};

class Flooded : public testing::WithParamInterface<flood>, public Process {};

// However long an answer, the game holds only a bounded part of it, and goes on after it.
TEST_P(Flooded, HoldsBoundedMemoryAndGoesOn) {
    constexpr std::size_t size = std::size_t{128} << 20;
    constexpr long bound_kib = 64 << 10;  // far above the game's own needs, far below the flood
    const flood& c = GetParam();
    pipe_ends to_game = make_pipe();
    ASSERT_TRUE(to_game.read.is_open());
    const pid_t pid = [&] {
        const descriptor devnull(open("/dev/null", O_WRONLY | O_CLOEXEC));
        return start({.in = to_game.read.get(), .out = devnull.get(), .err = devnull.get()});
    }();
    to_game.read.reset();
    joining_thread writer([&] {
        // A game that stopped reading takes no more; its checks below say whether it should have.
        const auto put = [&](std::string_view text) { return send(to_game.write.get(), text) == 0; };
        const std::string block(1 << 20, c.fill);
        bool taken = put(c.before);
        for (std::size_t sent = 0; taken && sent < size; sent += block.size()) taken = put(block);
        if (taken) (void)put(c.after);
        to_game.write.reset();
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

INSTANTIATE_TEST_SUITE_P(Process, Flooded, testing::ValuesIn(floods), by_row_name{});

}  // namespace
}  // namespace guessinggame
