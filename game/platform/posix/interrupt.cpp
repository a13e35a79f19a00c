// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// Interruptions on POSIX systems: signals, noted by a handler that wakes the game's waits.
#include "game/platform/interrupt.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>

#include "game/platform/posix/interrupt_waits.h"

#ifdef GUESSINGGAME_COVERAGE
// clang's coverage runtime writes the process's profile at exit; this writes it at once. Its name
// is the runtime's, reserved as the runtime's names are. The coverage build links every program
// with the runtime.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" int __llvm_profile_write_file();
#endif

namespace guessinggame::interrupt {

namespace {

volatile std::sig_atomic_t caught = 0;
int wake[2] = {-1, -1};
bool pipe_ignored = false;  // SIGPIPE was ignored when the program started

constexpr int signals[] = {SIGINT, SIGTERM, SIGHUP};

// sigaction fails only for a number that is no signal: then old stays SIG_DFL.
bool ignored(int sig) noexcept {
    struct sigaction old {};
    [[maybe_unused]] const int rc = sigaction(sig, nullptr, &old);
    return old.sa_handler == SIG_IGN;
}

void set_action(int sig, void (*handler)(int)) noexcept {
    struct sigaction act {};
    act.sa_handler = handler;
    sigemptyset(&act.sa_mask);
    act.sa_flags = 0;  // no SA_RESTART: a waiting read or write returns EINTR
    sigaction(sig, &act, nullptr);
}

// A process that a signal ends never reaches the exit that writes the coverage build's profile:
// that build writes it before.
void write_profile() noexcept {
#ifdef GUESSINGGAME_COVERAGE
    (void)__llvm_profile_write_file();
#endif
}

// Raises sig with its default action, unblocked; the process ends unless sig is harmless.
void raise_default(int sig) noexcept {
    write_profile();
    set_action(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    kill(getpid(), sig);
}

// Only async-signal-safe work: note the first signal and wake a waiting poll.
extern "C" void on_signal(int sig) {
    const int saved = errno;
    if (caught == 0) caught = sig;
    if (wake[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = write(wake[1], &byte, 1);
    }
    errno = saved;
}

}  // namespace

void install() {
    if (pipe(wake) == 0) {
        for (const int fd : wake) {
            fcntl(fd, F_SETFD, FD_CLOEXEC);
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        }
    } else {
        wake[0] = wake[1] = -1;
    }
    for (const int sig : signals)
        if (!ignored(sig)) set_action(sig, on_signal);  // one ignored stays so: nohup and the like
    pipe_ignored = ignored(SIGPIPE);
    set_action(SIGPIPE, SIG_IGN);
    ignore_file_size_limit();
}

void ignore_file_size_limit() noexcept { set_action(SIGXFSZ, SIG_IGN); }

bool pending() noexcept { return caught != 0; }

bool notice() noexcept { return pending(); }

int wake_fd() noexcept { return wake[0]; }

void end_process() {
    const int sig = caught;
    if (sig != 0) raise_default(sig);
    // Only if the signal did not end the process after all.
    write_profile();
    _exit(128 + sig);
}

void end_by_broken_pipe() {
    if (!pipe_ignored) raise_default(SIGPIPE);
}

bool ready(int fd, short events, int ms) noexcept {
    pollfd p{fd, events, 0};
    return retry([&] { return poll(&p, 1, ms); }, pending) > 0;
}

void wait_ready(int fd, short events, bool (*interrupted)() noexcept) noexcept {
    // Without a wake pipe its entry's descriptor is -1, which poll passes over.
    pollfd p[] = {{fd, events, 0}, {wake[0], POLLIN, 0}};
    if (!interrupted()) (void)retry([&] { return poll(p, std::size(p), -1); }, interrupted);
}

}  // namespace guessinggame::interrupt
