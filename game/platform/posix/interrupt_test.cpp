// SPDX-License-Identifier: MIT
#include "game/platform/interrupt.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "game/platform/posix/wait.h"
#include "game/testing/joining_thread.h"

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
            std::_Exit(0);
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
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

bool never() noexcept { return false; }

// A wait has no timeout of its own: with nothing to read it is still waiting after a pause, and
// it returns once something comes.
TEST(InterruptWait, WaitsUntilTheDescriptorIsReady) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::atomic<bool> returned{false};
    ssize_t written = 0;
    {
        joining_thread waiter([&] {
            interrupt::wait_ready(fds[0], POLLIN, never);
            returned = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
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
