// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/platform/interrupt.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "game/platform/posix/interrupt_waits.h"
#include "game/testing/eventually.h"
#include "game/testing/joining_thread.h"
#include "game/testing/proc_state.h"

namespace guessinggame {
namespace {

// What install does is for the whole process: each test that installs runs in a child process
// of its own, which says what went wrong on its standard error and exits 0 when nothing did.
[[noreturn]] void fail_child(const char* what) {
    (void)std::fprintf(stderr, "%s\n", what);
    std::_Exit(1);
}

// The wake pipe is the only descriptor whose flags install sets: the standard input and output
// it leaves as the caller had them, blocking or not; the wake pipe it makes non-blocking and
// closed on exec.
TEST(Interrupt, InstallSetsFlagsOnlyOnItsOwnWakePipe) {
    EXPECT_EXIT(
        {
            alarm(10);
            // The child's own standard input and output: pipes, blocking as pipes open.
            int in[2];
            int out[2];
            if (pipe(in) != 0 || pipe(out) != 0 || dup2(in[0], STDIN_FILENO) != STDIN_FILENO ||
                dup2(out[1], STDOUT_FILENO) != STDOUT_FILENO)
                fail_child("no pipes for standard input and output");
            int before[3];
            for (int fd = 0; fd < 3; ++fd) before[fd] = fcntl(fd, F_GETFL);
            interrupt::install();
            for (int fd = 0; fd < 3; ++fd)
                if (fcntl(fd, F_GETFL) != before[fd]) fail_child("a standard descriptor's flags changed");
            const int wake = interrupt::wake_fd();
            if (wake <= STDERR_FILENO) fail_child("no wake pipe of its own");
            if ((fcntl(wake, F_GETFL) & O_NONBLOCK) == 0) fail_child("the wake pipe blocks");
            if ((fcntl(wake, F_GETFD) & FD_CLOEXEC) == 0) fail_child("the wake pipe is inherited");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// The handler writes a byte to the wake pipe for each signal, and nothing reads them: once the
// pipe is full, a further signal still returns at once, as its write does not wait.
TEST(Interrupt, ASignalWhenTheWakePipeIsFullReturns) {
    EXPECT_EXIT(
        {
            alarm(10);                           // a handler blocked for good is killed, and the test fails
            (void)std::signal(SIGINT, SIG_DFL);  // caught by install, whatever this run inherited
            interrupt::install();
            const int wake = interrupt::wake_fd();
            if (wake < 0) fail_child("no wake pipe");
            fcntl(wake, F_SETPIPE_SZ, 4096);
            const int room = fcntl(wake, F_GETPIPE_SZ);
            if (room <= 0) fail_child("no size for the wake pipe");
            for (int i = 0; i <= room; ++i) (void)std::raise(SIGINT);
            if (!interrupt::pending()) fail_child("SIGINT was not caught");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

bool never() noexcept { return false; }
bool always() noexcept { return true; }

// Without room for a wake pipe there is none: wake_fd says -1, and a signal is still noted,
// its handler writing to no descriptor of the caller's.
TEST(Interrupt, WithoutRoomForAWakePipeThereIsNone) {
    EXPECT_EXIT(
        {
            alarm(10);
            (void)std::signal(SIGINT, SIG_DFL);
            // Standard input is one end of a socket pair, so that a byte written to it shows.
            int ends[2];
            if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends) != 0 || dup2(ends[0], STDIN_FILENO) != 0)
                fail_child("no socket pair");
            close(ends[0]);
            // Room for one more descriptor, not the two of a pipe.
            const int lowest_free = dup(STDIN_FILENO);
            close(lowest_free);
            rlimit saved{};
            getrlimit(RLIMIT_NOFILE, &saved);
            rlimit tight = saved;
            tight.rlim_cur = static_cast<rlim_t>(lowest_free) + 1;
            if (setrlimit(RLIMIT_NOFILE, &tight) != 0) fail_child("no descriptor limit");
            interrupt::install();
            setrlimit(RLIMIT_NOFILE, &saved);
            if (interrupt::wake_fd() != -1) fail_child("a wake descriptor without a wake pipe");
            (void)std::raise(SIGINT);
            if (!interrupt::pending()) fail_child("SIGINT was not caught");
            char got = 0;
            if (recv(ends[1], &got, 1, 0) != -1 || errno != EAGAIN) fail_child("the handler wrote to standard input");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// A caught signal makes wake_fd readable, with no more than the handler's byte to read.
TEST(Interrupt, ASignalMakesTheWakeDescriptorReadable) {
    EXPECT_EXIT(
        {
            alarm(10);
            (void)std::signal(SIGINT, SIG_DFL);
            interrupt::install();
            pollfd p = {};  // no braced list of values: the macro would split it
            p.fd = interrupt::wake_fd();
            p.events = POLLIN;
            if (poll(&p, 1, 0) != 0) fail_child("readable before any signal");
            (void)std::raise(SIGINT);
            if (poll(&p, 1, 0) != 1 || (p.revents & POLLIN) == 0) fail_child("not readable after a signal");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// A wait is woken by a signal caught just before it, through the wake pipe, wherever the pipe
// lies: here on descriptor 0, which a game started with stdin closed can give it.
TEST(Interrupt, ASignalJustBeforeAWaitEndsItWithTheWakePipeOnDescriptor0) {
    EXPECT_EXIT(
        {
            alarm(10);  // a wait that is never woken is killed, and the test fails
            (void)std::signal(SIGINT, SIG_DFL);
            close(STDIN_FILENO);
            interrupt::install();
            if (interrupt::wake_fd() != STDIN_FILENO) fail_child("the wake pipe is not on descriptor 0");
            // A pipe that takes nothing more: a wait for room in it lasts until woken.
            int full[2];
            if (pipe(full) != 0 || fcntl(full[1], F_SETFL, O_NONBLOCK) != 0) fail_child("no pipe");
            const char page[4096] = {};
            while (write(full[1], page, sizeof page) > 0) {
            }
            (void)std::raise(SIGINT);
            interrupt::wait_ready(full[1], POLLOUT, never);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// install ignores SIGXFSZ itself, as its header promises: past a file-size limit, a write
// fails (EFBIG) and the process goes on.
TEST(Interrupt, InstallMakesAFileSizeLimitAFailedWrite) {
    EXPECT_EXIT(
        {
            alarm(10);
            (void)std::signal(SIGXFSZ, SIG_DFL);
            interrupt::install();
            std::FILE* const file = std::tmpfile();
            if (file == nullptr) fail_child("no file to write");
            rlimit limit{};  // no braced list of values: the macro would split it
            limit.rlim_cur = 1;
            limit.rlim_max = 1;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) fail_child("no file-size limit");
            if (write(fileno(file), "ab", 2) != 1) fail_child("the byte within the limit was not written");
            if (write(fileno(file), "b", 1) != -1 || errno != EFBIG)
                fail_child("the write past the limit did not fail");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// Fills a stretch of the stack that later calls reuse, so that a variable they leave
// uninitialised holds every bit set, not the zero a fresh stack happens to hold.
[[gnu::noinline]] void dirty_the_stack() {
    volatile unsigned char junk[16384];
    for (auto& byte : junk) byte = 0xFF;
}

// Ended by a lost reader, the process dies of SIGPIPE, which alone it unblocks: a signal the
// caller blocks stays blocked, pending, to the end.
TEST(Interrupt, ABrokenPipeUnblocksSigpipeAlone) {
    EXPECT_EXIT(
        {
            alarm(10);
            (void)std::signal(SIGPIPE, SIG_DFL);  // whoever started this program may have it ignored
            interrupt::install();
            sigset_t blocked;
            sigemptyset(&blocked);
            sigaddset(&blocked, SIGUSR1);
            sigprocmask(SIG_BLOCK, &blocked, nullptr);
            (void)std::raise(SIGUSR1);
            dirty_the_stack();
            interrupt::end_by_broken_pipe();
            fail_child("SIGPIPE did not end the process");
        },
        testing::KilledBySignal(SIGPIPE), "");
}

// A call is made again only when a signal cut it (-1 with EINTR), and only while the game does
// not give way; then that cut is the result. Its other results are its result, whatever errno
// an earlier call left behind.
TEST(InterruptRetry, RetriesOnlyACallThatASignalCut) {
    const struct {
        const char* what;
        int first;  // the first call's result, with errno set to first_errno; the next call gives 7
        int first_errno;
        bool (*give_way)() noexcept;
        int calls;
        int result;
    } cases[] = {
        {"cut by a signal", -1, EINTR, never, 2, 7},
        {"cut by a signal, giving way", -1, EINTR, always, 1, -1},
        {"another error", -1, EIO, never, 1, -1},
        {"0 with a stale EINTR", 0, EINTR, never, 1, 0},
        {"a count with a stale EINTR", 3, EINTR, never, 1, 3},
    };
    for (const auto& c : cases) {
        int calls = 0;
        const int result = interrupt::retry(
            [&] {
                errno = c.first_errno;
                return ++calls == 1 ? c.first : 7;
            },
            c.give_way);
        EXPECT_EQ(calls, c.calls) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        if (result < 0) {
            EXPECT_EQ(errno, c.first_errno) << c.what;
        }
    }
}

// A wait has no timeout of its own: with nothing to read it waits asleep, and returns only once
// something comes.
TEST(InterruptWait, WaitsUntilTheDescriptorIsReady) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::atomic<pid_t> waiting{0};  // the waiting thread, once it has begun
    std::atomic<bool> returned{false};
    ssize_t written = 0;
    {
        joining_thread waiter([&] {
            waiting = thread_id();
            interrupt::wait_ready(fds[0], POLLIN, never);
            returned = true;
        });
        EXPECT_TRUE(eventually([&] { return waiting != 0 && asleep(proc_of_thread(waiting)); }))
            << "the wait never began";
        EXPECT_FALSE(returned) << "the wait ended with nothing to read";
        written = write(fds[1], "x", 1);
    }
    EXPECT_EQ(written, 1);
    EXPECT_TRUE(returned);
    EXPECT_TRUE(interrupt::ready(fds[0], POLLIN, 0));
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
}  // namespace guessinggame
