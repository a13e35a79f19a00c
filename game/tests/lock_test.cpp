// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// Runs the built game beside other programs that hold locks of its guess.txt: the game never
// waits long for one, and says so where it gave up on its own lock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <deque>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>

#include "game/testing/gamecheck.h"
#include "game/testing/joining_thread.h"
#include "game/tests/process.h"

namespace guessinggame {
namespace {

namespace fs = std::filesystem;
// The rows are shown by name: gtest finds PrintTo here by argument-dependent lookup, unseen by tidy.
using guessinggame::PrintTo;  // NOLINT(misc-unused-using-decls)
using clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const std::string told_held =
    "guessinggame: guess.txt: another program holds its lock; the rest of this game is written without it\n";
// The byte that every game locks around a record, far past any end of the file.
constexpr off_t lock_byte = 0x7FFFFFFFFFFFFFFE;

// The record locks that a game finds: the system's, none of the open file description, none at
// all (every lock request refused with EINVAL, as by a system that knows neither kind), or every
// lock held by another program, told as EACCES, as POSIX lets a system tell it.
enum class locks { usual, without_ofd, without_any, always_held };

// A game started in a folder, on pipes: its input, its console and its stderr.
class game {
public:
    // Started in dir; with locks other than the usual, its system calls find those locks. In a
    // process group of its own where own_group says so.
    explicit game(const fs::path& dir, locks found = locks::usual, bool own_group = false) {
        pipe_ends in = make_pipe();
        pipe_ends out = make_pipe();
        pipe_ends err = make_pipe();
        EXPECT_TRUE(in.read.is_open() && out.read.is_open() && err.read.is_open());
        pid_ = start({.in = in.read.get(),
                      .out = out.write.get(),
                      .err = err.write.get(),
                      .new_group = own_group,
                      .setup =
                          [found] {
                              if (found != locks::usual && !without_locks_here(found)) _exit(126);
                          },
                      .cwd = dir});
        input_ = std::move(in.write);
        console_ = std::move(out.read);
        errors_ = std::move(err.read);
    }
    ~game() {
        if (!ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    game(const game&) = delete;
    game& operator=(const game&) = delete;
    game(game&&) = delete;
    game& operator=(game&&) = delete;

    [[nodiscard]] pid_t pid() const { return pid_; }
    // The test's ends of the game's input and of its stderr, which the test reads only in wait.
    [[nodiscard]] int input_fd() const { return input_.get(); }
    [[nodiscard]] int errors_fd() const { return errors_.get(); }
    // Reads what the console has for now, so that a game that shows much never waits for the test.
    void read_console() { take(console_.get(), shown_); }
    // Whether the game has told something on stderr that the test has not read yet.
    [[nodiscard]] bool telling() const { return pipe_held(errors_.get()) > 0; }
    // Whether the game, its input all read and no signal left for it to take, sleeps: between
    // an answer or an interruption and its next record the game waits for nothing but the lock.
    [[nodiscard]] bool waits_for_the_lock() const {
        const std::string proc = proc_of(pid_);
        return pipe_held(input_.get()) == 0 && !signal_waiting(proc) && asleep(proc);
    }
    [[nodiscard]] bool type(std::string_view text) const { return send(input_.get(), text) == 0; }
    void end_input() { input_.reset(); }
    // Reads the console until it holds `until`, or for a while at most.
    bool show_until(const std::string& until) {
        shown_ += read_from(console_.get(), until);
        return shown_.find(until) != std::string::npos;
    }
    // Waits for the game to end, reading what it shows and tells meanwhile; a game still
    // running after wait_limit is killed, and fails the test. Gives the status, and the
    // processor time that the game took in all where cpu is given.
    int wait(std::chrono::microseconds* cpu = nullptr) {
        bool console_open = true;
        bool errors_open = true;
        if (!eventually([&] {
                if (console_open) console_open = take(console_.get(), shown_);
                if (errors_open) errors_open = take(errors_.get(), told_);
                return !console_open && !errors_open;
            })) {
            ADD_FAILURE() << "the game did not end";
            kill(pid_, SIGKILL);
        }
        int status = 0;
        rusage usage{};
        wait4(pid_, &status, 0, &usage);
        ended_ = true;
        if (cpu != nullptr) *cpu = microseconds_of(usage.ru_utime) + microseconds_of(usage.ru_stime);
        return status;
    }
    // The processor time that the game has taken so far, as the system counts it, in its ticks.
    [[nodiscard]] std::chrono::microseconds cpu_so_far() const { return state_of(proc_of(pid_)).cpu; }
    [[nodiscard]] const std::string& shown() const { return shown_; }
    [[nodiscard]] const std::string& told() const { return told_; }

private:
    // Makes F_OFD_SETLK fail with EINVAL, as on a system without open-file-description locks,
    // and F_SETLK too where found says there are no locks at all; or both with EACCES where found
    // says the lock is always held. For the calling process and what it runs from now on.
    static bool without_locks_here(locks found) {
        const unsigned held = SECCOMP_RET_ERRNO | EACCES;
        const unsigned ofd = found == locks::always_held ? held : SECCOMP_RET_ERRNO | EINVAL;
        const unsigned setlk = found == locks::always_held   ? held
                               : found == locks::without_any ? SECCOMP_RET_ERRNO | EINVAL
                                                             : SECCOMP_RET_ALLOW;
        sock_filter code[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fcntl, 0, 5),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, F_OFD_SETLK, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, ofd),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, F_SETLK, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, setlk),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        const sock_fprog program{static_cast<unsigned short>(std::size(code)), code};
        return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
    }

    static std::chrono::microseconds microseconds_of(const timeval& t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    }

    // Adds what fd has now to text; false once it is closed.
    static bool take(int fd, std::string& text) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) return true;
        char buf[4096];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) text.append(buf, static_cast<std::size_t>(n));
        return n > 0 || (n < 0 && errno == EINTR);
    }

    pid_t pid_ = -1;
    descriptor input_;
    descriptor console_;
    descriptor errors_;
    bool ended_ = false;
    std::string shown_;
    std::string told_;
};

// A lock that another program holds of a file, taken by this process on a descriptor of its
// own, and given back when it goes.
enum class holder {
    flock_of_the_file,
    posix_lock_of_the_byte,
    posix_lock_of_the_file,
    posix_lock_of_the_byte_before,
    posix_lock_of_the_byte_after
};

class held_lock {
public:
    held_lock(const fs::path& file, holder how) : fd_(open(file.c_str(), O_RDWR | O_CLOEXEC)) {
        EXPECT_TRUE(fd_.is_open());
        if (how == holder::flock_of_the_file) {
            EXPECT_EQ(flock(fd_.get(), LOCK_EX | LOCK_NB), 0);
            return;
        }
        // l_len 0: to the end, however far.
        const off_t start = how == holder::posix_lock_of_the_byte          ? lock_byte
                            : how == holder::posix_lock_of_the_byte_before ? lock_byte - 1
                            : how == holder::posix_lock_of_the_byte_after  ? lock_byte + 1
                                                                           : 0;
        struct flock lock {
            .l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = start, .l_len = start == 0 ? 0 : 1, .l_pid = 0
        };
        EXPECT_EQ(fcntl(fd_.get(), F_SETLK, &lock), 0);
    }

private:
    descriptor fd_;
};

// Whether some process holds the byte that games lock, as seen through fd.
bool byte_locked(int fd) {
    struct flock probe {
        .l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = lock_byte, .l_len = 1, .l_pid = 0
    };
    return fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

// Each test plays in a folder of its own.
class Lock : public Process {
protected:
    // guess.txt of the script played to its end in a folder of its own, where nothing holds the
    // log's lock: what a game's log must read as when it is held up.
    void log_played_alone(const std::string& script, std::string& log) {
        const fs::path alone = dir_ / "alone";
        fs::create_directory(alone);
        game g(alone);
        ASSERT_TRUE(g.type(script));
        g.end_input();
        ASSERT_TRUE(ends_as(g.wait(), std::nullopt));
        log = log_text(alone);
    }
};

struct holder_case {
    const char* name;
    holder how;
    bool holds_the_games_lock;  // a flock is another kind of lock: the game never meets it
};
const holder_case holders[] = {
    {"AFlockOfTheFile", holder::flock_of_the_file, false},
    {"APosixLockOfTheByte", holder::posix_lock_of_the_byte, true},
    {"APosixLockOfTheFile", holder::posix_lock_of_the_file, true},
    // The games lock that one byte alone: a lock of the bytes beside it is no lock of theirs.
    {"APosixLockOfTheByteBefore", holder::posix_lock_of_the_byte_before, false},
    {"APosixLockOfTheByteAfter", holder::posix_lock_of_the_byte_after, false},
};

// A moment at which the lock is found held: every record of a scripted game, or only the
// closing record, after a signal at a prompt.
struct moment {
    const char* name;
    std::string input;
    int sig;             // 0: none, the script plays to its end
    std::string prompt;  // shown last before the signal
    std::string log;     // guess.txt afterwards
    std::string balance;
};
const moment moments[] = {
    {"AScriptedGame", "\nGuest\n30\n500\n100\n" + losing_guess() + "\nn\n", 0, "",
     header500 + "BETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\nCURRENT AMOUNT IN HAND: RS.400\n", "400"},
    {"TermAtTheStake", "\nGuest\n30\n500\n", SIGTERM, "Guest,enter money to bet : RS.",
     header500 + "CURRENT AMOUNT IN HAND: RS.500\n", "500"},
    {"CtrlCAtTheNumber", "\nGuest\n30\n500\n100\n", SIGINT, "Guess your number to bet between 1 to 20 :",
     header500 + "BETAMOUNT1:100\nCURRENT AMOUNT IN HAND: RS.500\n", "500"},
    {"HangUpAtTheStake", "\nGuest\n30\n500\n", SIGHUP, "Guest,enter money to bet : RS.",
     header500 + "CURRENT AMOUNT IN HAND: RS.500\n", "500"},
};

class HeldLock : public testing::WithParamInterface<std::tuple<holder_case, moment>>, public Lock {};

// However the lock is held, the game ends as it would have ended, with every record, and not
// held until the holder lets go (the holder keeps it until the game has ended, and a game that
// waited for it would not end); it says once that its lock was held where it was.
TEST_P(HeldLock, NeverHoldsTheGameUp) {
    const auto& [h, m] = GetParam();
    const fs::path file = dir_ / "guess.txt";
    std::ofstream(file).flush();
    game g(dir_);
    std::optional<held_lock> lock;
    if (m.sig == 0) {
        // Held before the first record, and all the game long.
        lock.emplace(file, h.how);
        ASSERT_TRUE(g.type(m.input));
        g.end_input();
        const int status = g.wait();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    } else {
        // Taken once the game waits at the prompt, its records so far written: only the
        // closing record meets it.
        ASSERT_TRUE(g.type(m.input));
        ASSERT_TRUE(g.show_until(m.prompt)) << g.shown();
        lock.emplace(file, h.how);
        kill(g.pid(), m.sig);
        const int status = g.wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), m.sig);
    }
    lock.reset();  // before the log is read: closing any descriptor of it ends a POSIX lock
    EXPECT_EQ(log_text(), m.log);
    EXPECT_EQ(g.told(), h.holds_the_games_lock ? told_held : "");
    EXPECT_NE(g.shown().find(farewell_line() + m.balance + "\n"), std::string::npos) << g.shown();
}

INSTANTIATE_TEST_SUITE_P(Lock, HeldLock, testing::Combine(testing::ValuesIn(holders), testing::ValuesIn(moments)),
                         [](const auto& param_info) {
                             return std::string(std::get<0>(param_info.param).name) + "At" +
                                    std::get<1>(param_info.param).name;
                         });

// Where the system has no open-file-description locks, the game locks the same byte with a
// record lock: it still says when another program holds it, and writes every record. Where it
// has no locks at all, the game writes every record without one, and says nothing of a lock.
// A lock held that the system tells as EACCES is held all the same.
TEST_F(Lock, WithoutOpenFileDescriptionLocksTheByteIsLockedAllTheSame) {
#ifdef GUESSINGGAME_EMULATOR
    GTEST_SKIP() << "the emulator makes system calls of its own";
#endif
    const fs::path file = dir_ / "guess.txt";
    std::ofstream(file).flush();
    const std::string script = "\nGuest\n30\n500\n100\n" + losing_guess() + "\nn\n";
    const std::string one_game =
        header500 + "BETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\nCURRENT AMOUNT IN HAND: RS.400\n";
    const struct {
        const char* what;
        locks found;
        bool held;  // the byte, by the test
        bool told;
    } cases[] = {
        {"no open-file-description locks", locks::without_ofd, false, false},
        {"no open-file-description locks, the byte held", locks::without_ofd, true, true},
        {"no locks", locks::without_any, false, false},
        {"no locks, the byte held", locks::without_any, true, false},
        {"held, told as EACCES", locks::always_held, false, true},
    };
    std::string games;
    for (const auto& c : cases) {
        std::optional<held_lock> lock;
        if (c.held) lock.emplace(file, holder::posix_lock_of_the_byte);
        game g(dir_, c.found);
        ASSERT_TRUE(g.type(script));
        g.end_input();
        const int status = g.wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << ": " << c.what;
        EXPECT_EQ(g.told(), c.told ? told_held : "") << c.what;
        lock.reset();
        games += one_game;
        EXPECT_EQ(log_text(), games) << c.what;
    }
}

// A game stopped while it holds the lock, in the middle of a record, holds up another game in
// the same folder only for the time that game waits for a lock, not for as long as it stays
// stopped (it stays stopped until the other game has ended): then the other game writes
// without the lock, and says so.
TEST_F(Lock, AStoppedGameHoldsAnotherUpOnlyForItsWaitForTheLock) {
    // guess.txt is a FIFO that the test reads, filled at first: the first game's first record
    // waits in its write, under its lock.
    const fs::path file = dir_ / "guess.txt";
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    const descriptor reading(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(reading.is_open());
    const int reader = reading.get();
    descriptor filler(open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(filler.is_open());
    while (write(filler.get(), "x", 1) == 1) {
    }
    // The stopped game plays in a process group of its own, whose only way out is this test, its
    // parent: a group that holds a stopped process and loses its last member whose parent is
    // outside it in the session (the shell that started the test run, ending before the run
    // does) is orphaned, and the system hangs up its stopped processes and continues them all.
    // The test's own group may be orphaned so; the stopped game's group never is while the test
    // runs.
    game stopped(dir_, locks::usual, true);
    ASSERT_TRUE(stopped.type("\nGuest\n30\n500\n"));
    ASSERT_TRUE(eventually([&filler] { return byte_locked(filler.get()); })) << "the first game never took the lock";
    ASSERT_EQ(kill(stopped.pid(), SIGSTOP), 0);
    int stop_status = 0;
    ASSERT_EQ(waitpid(stopped.pid(), &stop_status, WUNTRACED), stopped.pid());
    ASSERT_TRUE(WIFSTOPPED(stop_status)) << stop_status;
    filler.reset();
    // Empty the pipe, then keep reading it: from now on only the second game writes to it.
    char buf[4096];
    while (read(reader, buf, sizeof buf) > 0) {
    }
    std::string got;
    std::atomic<bool> ended{false};
    game other(dir_);
    {
        const joining_thread drain([&] {
            for (bool last = false; !last;) {
                last = ended.load();
                pollfd p{reader, POLLIN, 0};
                if (poll(&p, 1, 10) <= 0) continue;
                for (ssize_t n = 0; (n = read(reader, buf, sizeof buf)) > 0;)
                    got.append(buf, static_cast<std::size_t>(n));
            }
        });
        EXPECT_TRUE(other.type("\nGuest\n30\n500\n100\n" + losing_guess() + "\nn\n"));
        other.end_input();
        const int status = other.wait();
        ended = true;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // Nothing woke the stopped game meanwhile: it has neither been continued nor ended.
    siginfo_t since{};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(stopped.pid()), &since, WEXITED | WCONTINUED | WNOHANG | WNOWAIT), 0);
    const pid_t woken = since.si_pid;
    EXPECT_EQ(woken, 0) << "the stopped game "
                        << (since.si_code == CLD_CONTINUED ? "was continued by signal "
                            : since.si_code == CLD_EXITED  ? "exited with "
                                                           : "ended by signal ")
                        << since.si_status;
    kill(stopped.pid(), SIGKILL);
    kill(stopped.pid(), SIGCONT);
    EXPECT_EQ(other.told(), told_held);
    EXPECT_EQ(got, header500 + "BETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\nCURRENT AMOUNT IN HAND: RS.400\n");
}

// Another program's hold of the byte that games lock: an open-file-description lock on a
// descriptor of its own, taken and let go as the test says.
class byte_holder {
public:
    explicit byte_holder(const fs::path& file) : fd_(open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        EXPECT_TRUE(fd_.is_open());
    }
    // Takes the byte, waiting for a game that has it to let go.
    void take() const { EXPECT_EQ(request(F_OFD_SETLKW, F_WRLCK), 0); }
    // Takes the byte if it is free now.
    [[nodiscard]] bool try_take() const { return request(F_OFD_SETLK, F_WRLCK) == 0; }
    void let_go() const { EXPECT_EQ(request(F_OFD_SETLK, F_UNLCK), 0); }
    [[nodiscard]] off_t file_size() const {
        struct stat st {};
        return fstat(fd_.get(), &st) == 0 ? st.st_size : -1;
    }

private:
    [[nodiscard]] int request(int command, short type) const {
        struct flock lock {
            .l_type = type, .l_whence = SEEK_SET, .l_start = lock_byte, .l_len = 1, .l_pid = 0
        };
        return fcntl(fd_.get(), command, &lock);
    }

    descriptor fd_;
};

// Another program that holds the byte for `hold` at a time, then lets it go for one record of the
// game's and takes it back at once, over and over, the byte taken by the test to begin with:
// a game that waited up to a second a record for it would wait that long for every record.
// Where `appending` is given, it appends a line to the log every few milliseconds while it holds
// the byte, as a crowd of games keeps the lock busy with records. Where answers are given, it
// types the first that is left as each hold begins, so that each let-go is for the one record
// that it asks for. It stops once the game tells something on stderr, or once it has let go six
// times, and lets go for good.
struct holds {
    std::optional<int> let_goes_before_told;  // none: the game told nothing while it held
    int lines = 0;                            // the lines it appended
};
holds hold_just_in_time(game& g, const byte_holder& byte, milliseconds hold, int appending = -1,
                        std::deque<std::string>* answers = nullptr) {
    constexpr int most = 6;
    holds got;
    for (int let_goes = 0;; ++let_goes) {
        if (answers != nullptr && !answers->empty()) {
            EXPECT_TRUE(g.type(answers->front()));
            answers->pop_front();
        }
        for (const auto until = clock::now() + hold; !got.let_goes_before_told && clock::now() < until;) {
            g.read_console();
            if (g.telling()) got.let_goes_before_told = let_goes;
            if (appending >= 0) {
                EXPECT_EQ(write(appending, "OTHER\n", 6), 6);
                ++got.lines;
            }
            std::this_thread::sleep_for(milliseconds(appending >= 0 ? 5 : 1));
        }
        if (got.let_goes_before_told || let_goes == most) break;
        const off_t before = byte.file_size();
        byte.let_go();
        // Taken back as soon as a record has been written under the lock, or the game has ended;
        // F_OFD_SETLKW waits while the game still holds it. Asked more often than eventually
        // asks, so that few of the game's records slip through before the byte is taken back.
        for (const auto limit = clock::now() + wait_limit;
             byte.file_size() == before && state_of(proc_of(g.pid())).state != 'Z' && clock::now() < limit;) {
            g.read_console();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        byte.take();
    }
    byte.let_go();
    return got;
}

// The game waits for the lock one second in all, whatever the records: a holder that lets go
// just in time for each record costs it a second once, not one each time. With holds of 750 ms,
// the first taken while the game waits at its first question, the game says so in the holder's
// second hold: not in its first (the game's second is no shorter, nor cut to the grace without an
// interruption), and not later (the second is no longer). It then writes the rest of its records
// without the lock, each whole. Its 901 records would take it some eleven minutes if each
// waited its 750 ms.
TEST_F(Lock, AHolderThatLetsGoJustInTimeCostsAGameOneSecondInAll) {
    const std::string script = long_game(300);
    std::string alone;
    ASSERT_NO_FATAL_FAILURE(log_played_alone(script, alone));
    const byte_holder byte(dir_ / "guess.txt");
    game g(dir_);
    ASSERT_TRUE(g.show_until("PRESS")) << g.shown();
    byte.take();
    ASSERT_TRUE(g.type(script));
    g.end_input();
    const holds held = hold_just_in_time(g, byte, milliseconds(750));
    EXPECT_TRUE(ends_as(g.wait(), std::nullopt));
    EXPECT_EQ(held.let_goes_before_told, 1);
    EXPECT_EQ(g.told(), told_held);
    EXPECT_EQ(log_text(), alone);
}

// A holder that keeps writing while it holds the lock looks like other games' records, which
// cost a game none of its second, but only two seconds at a time, each record giving back 10 ms
// of them: such a holder that lets go for each record costs the game those seconds and its
// second, not up to a second a record. With holds of 900 ms, each within a record's first second
// and each for one answer's record, the first three holds take the game's two seconds for other
// games' records and some of its own second, and the fourth the rest: the game says so in that
// one. It writes the rest of its records, each whole, without the lock.
TEST_F(Lock, AHolderThatKeepsWritingCostsAGameItsTimeForOtherGamesOnce) {
    constexpr int rounds = 10;
    const std::string script = long_game(rounds);
    // One answer a record: the opening four lines, then each round's stake, and its number with
    // the answer to play again.
    std::deque<std::string> answers;
    for (std::size_t at = 0, line = 0; at < script.size(); ++line) {
        const std::size_t end = script.find('\n', at) + 1;
        if (line == 0 || (line >= 4 && line % 3 != 0))
            answers.push_back(script.substr(at, end - at));
        else
            answers.back() += script.substr(at, end - at);
        at = end;
    }
    ASSERT_EQ(answers.size(), 1U + 2U * rounds);
    std::string alone;
    ASSERT_NO_FATAL_FAILURE(log_played_alone(script, alone));
    const fs::path file = dir_ / "guess.txt";
    const byte_holder byte(file);
    const descriptor appending(open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    ASSERT_TRUE(appending.is_open());
    game g(dir_);
    ASSERT_TRUE(g.show_until("PRESS")) << g.shown();
    byte.take();
    const holds held = hold_just_in_time(g, byte, milliseconds(900), appending.get(), &answers);
    for (const std::string& answer : answers) ASSERT_TRUE(g.type(answer));
    g.end_input();
    EXPECT_TRUE(ends_as(g.wait(), std::nullopt));
    EXPECT_EQ(held.let_goes_before_told, 3);
    EXPECT_EQ(g.told(), told_held);
    std::string log = log_text();
    EXPECT_EQ(count(log, "OTHER\n"), static_cast<std::size_t>(held.lines));
    for (auto at = log.find("OTHER\n"); at != std::string::npos; at = log.find("OTHER\n", at)) log.erase(at, 6);
    EXPECT_EQ(log, alone);
}

// Other games' records cost a game none of its second: a writer of the test's own holds the
// lock 600 ms at a time, writing a line every few milliseconds meanwhile, as a crowd of games
// keeps it busy, and lets it go between. Each of the game's records comes just as the writer has
// taken the lock: the game waits for it more than its second in all (and less than its two
// seconds for other games' records), says nothing, and writes every record, each whole.
TEST_F(Lock, OtherGamesRecordsCostNoneOfTheWait) {
    const fs::path file = dir_ / "guess.txt";
    std::ofstream(file).flush();
    const descriptor appending(open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    ASSERT_TRUE(appending.is_open());
    const byte_holder byte(file);
    std::atomic<bool> done{false};
    std::atomic<int> taken{0};
    std::atomic<int> lines{0};
    game g(dir_);
    {
        const joining_thread writer([&] {
            while (!done) {
                byte.take();
                ++taken;
                for (const auto until = clock::now() + milliseconds(600); !done && clock::now() < until;) {
                    EXPECT_EQ(write(appending.get(), "OTHER\n", 6), 6);
                    ++lines;
                    std::this_thread::sleep_for(milliseconds(5));
                }
                byte.let_go();
                std::this_thread::sleep_for(milliseconds(20));
            }
        });
        // Each answer once the writer has just taken the lock, and its record written.
        const struct {
            std::string answer;
            std::string logged;
        } steps[] = {
            {"\nGuest\n30\n500\n", "NAME:Guest"},
            {"100\n", "BETAMOUNT1:100"},
            {losing_guess() + "\nn\n", "CURRENT AMOUNT IN HAND"},
        };
        for (const auto& step : steps) {
            const int before = taken;
            ASSERT_TRUE(eventually([&] { return taken > before; }));
            ASSERT_TRUE(g.type(step.answer));
            ASSERT_TRUE(eventually([&] { return log_text().find(step.logged) != std::string::npos; }));
        }
        done = true;
    }
    g.end_input();
    EXPECT_TRUE(ends_as(g.wait(), std::nullopt));
    EXPECT_EQ(g.told(), "");
    std::string log = log_text();
    EXPECT_EQ(count(log, "OTHER\n"), static_cast<std::size_t>(lines));
    for (auto at = log.find("OTHER\n"); at != std::string::npos; at = log.find("OTHER\n", at)) log.erase(at, 6);
    EXPECT_EQ(log, header500 + "BETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\nCURRENT AMOUNT IN HAND: RS.400\n");
}

// A writer that never lets the lock go, though it writes all the while, holds a record up only
// for its first second, taken for other games' records, and then the game's one second for the
// lock, not for as long as it writes (it writes until the game has ended). The game then says so
// and writes the rest without it.
TEST_F(Lock, AWriterThatNeverLetsGoIsWaitedForUntilTheGameGivesUpOnIt) {
    const fs::path file = dir_ / "guess.txt";
    std::ofstream(file).flush();
    const descriptor appending(open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    ASSERT_TRUE(appending.is_open());
    const byte_holder byte(file);
    byte.take();
    std::atomic<bool> done{false};
    std::atomic<int> lines{0};
    game g(dir_);
    {
        const joining_thread writer([&] {
            for (; !done; std::this_thread::sleep_for(milliseconds(5))) {
                EXPECT_EQ(write(appending.get(), "OTHER\n", 6), 6);
                ++lines;
            }
        });
        ASSERT_TRUE(g.type("\nGuest\n30\n500\n100\n" + losing_guess() + "\nn\n"));
        g.end_input();
        EXPECT_TRUE(ends_as(g.wait(), std::nullopt));
        done = true;
    }
    byte.let_go();
    EXPECT_EQ(g.told(), told_held);
    std::string log = log_text();
    EXPECT_EQ(count(log, "OTHER\n"), static_cast<std::size_t>(lines));
    for (auto at = log.find("OTHER\n"); at != std::string::npos; at = log.find("OTHER\n", at)) log.erase(at, 6);
    EXPECT_EQ(log, header500 + "BETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\nCURRENT AMOUNT IN HAND: RS.400\n");
}

// A game at its first stake prompt, its header logged, and the byte that games lock then taken
// by the test: the game's next record meets it.
class LockTakenAtTheStake : public Lock {
protected:
    void SetUp() override {
        Lock::SetUp();
        byte_.emplace(dir_ / "guess.txt");
        game_.emplace(dir_);
        ASSERT_TRUE(game_->type("\nGuest\n30\n500\n"));
        ASSERT_TRUE(game_->show_until(stake_prompt)) << game_->shown();
        byte_->take();
    }
    void TearDown() override {
        game_.reset();
        byte_.reset();
        Lock::TearDown();
    }

    std::optional<byte_holder> byte_;
    std::optional<game> game_;
};

struct short_hold {
    const char* name;
    int sig;  // 0: none; else it comes at the stake prompt, and only the closing record waits
};

class HeldForLessThanTheWait : public testing::WithParamInterface<short_hold>, public LockTakenAtTheStake {};

// A lock let go as soon as the game is seen waiting for it, far sooner than the game gives up
// (a second, and the grace of half a second after an interruption), is waited for: the record
// is written under it, nothing is told, and the lock is given back with the record, while the
// game waits at its next prompt.
TEST_P(HeldForLessThanTheWait, IsWaitedForAndGivenBackWithTheRecord) {
    const short_hold& c = GetParam();
    game& g = *game_;
    const byte_holder& byte = *byte_;
    if (c.sig == 0)
        ASSERT_TRUE(g.type("100\n"));
    else
        kill(g.pid(), c.sig);
    ASSERT_TRUE(eventually([&g] { return g.waits_for_the_lock(); })) << "the game never waited for the lock";
    byte.let_go();
    if (c.sig == 0) {
        // Once its record is written, the game waits for its number: the lock must be free
        // meanwhile.
        ASSERT_TRUE(eventually([&] { return log_text().ends_with("BETAMOUNT1:100\n"); })) << log_text();
        EXPECT_TRUE(eventually([&byte] { return byte.try_take(); })) << "the game kept the lock after its record";
        byte.let_go();
        ASSERT_TRUE(g.type(losing_guess() + "\nn\n"));
        g.end_input();
    }
    EXPECT_TRUE(ends_as(g.wait(), c.sig == 0 ? std::nullopt : std::optional<int>(c.sig)));
    EXPECT_EQ(g.told(), "");
    EXPECT_EQ(log_text(), c.sig == 0 ? header500 +
                                           "BETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\n"
                                           "CURRENT AMOUNT IN HAND: RS.400\n"
                                     : header500 + "CURRENT AMOUNT IN HAND: RS.500\n");
}

const short_hold short_holds[] = {
    {"BeforeAnInterruption", 0},
    {"AfterAnInterruption", SIGTERM},
};

INSTANTIATE_TEST_SUITE_P(Lock, HeldForLessThanTheWait, testing::ValuesIn(short_holds), by_row_name{});

// After an interruption the game waits for the lock for the grace in all, half a second: a
// holder of 900 ms holds, longer than the grace and shorter than the game's second, holds the
// closing record up until the game says so, within its first hold. The game then writes its
// closing record without the lock and ends by its signal.
TEST_F(LockTakenAtTheStake, AnInterruptionCutsTheWaitToTheGrace) {
    game& g = *game_;
    kill(g.pid(), SIGTERM);
    const holds held = hold_just_in_time(g, *byte_, milliseconds(900));
    EXPECT_TRUE(ends_as(g.wait(), SIGTERM));
    EXPECT_EQ(held.let_goes_before_told, 0);
    EXPECT_EQ(g.told(), told_held);
    EXPECT_EQ(log_text(), header500 + "CURRENT AMOUNT IN HAND: RS.500\n");
}

struct long_wait {
    const char* name;
    int sig;  // 0: the input ends; else the signal comes with the end of input
    milliseconds waited;
};

class WaitingForTheLock : public testing::WithParamInterface<long_wait>, public LockTakenAtTheStake {};

// A game that waits for a lock held all along sleeps between its tries, whatever its input
// says: with its input at its end, where a wait for the input would be over at once, it takes
// far less processor time than the time it waits.
TEST_P(WaitingForTheLock, SleepsBetweenTries) {
    const long_wait& c = GetParam();
    game& g = *game_;
    const std::chrono::microseconds before = g.cpu_so_far();
    if (c.sig != 0) kill(g.pid(), c.sig);
    g.end_input();
    std::chrono::microseconds cpu{};
    EXPECT_TRUE(ends_as(g.wait(&cpu), c.sig == 0 ? std::nullopt : std::optional<int>(c.sig)));
    EXPECT_EQ(g.told(), told_held);
    EXPECT_LT(cpu - before, c.waited / 4) << "the game spent its wait trying the lock";
    byte_->let_go();
    EXPECT_EQ(log_text(), header500 + "CURRENT AMOUNT IN HAND: RS.500\n");
}

const long_wait long_waits[] = {
    {"AtTheEndOfInput", 0, milliseconds(1000)},
    {"AfterAnInterruption", SIGTERM, milliseconds(500)},
};

INSTANTIATE_TEST_SUITE_P(Lock, WaitingForTheLock, testing::ValuesIn(long_waits), by_row_name{});

}  // namespace
}  // namespace guessinggame
