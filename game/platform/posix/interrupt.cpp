// SPDX-License-Identifier: MIT
#include "game/platform/interrupt.h"

#ifdef _WIN32
#include "game/platform/windows/windows_api.h"

#include <atomic>
#include <cstdlib>
#else
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

namespace guessinggame::interrupt {

#ifdef _WIN32

namespace {

// The event caught, plus one (0 while none has come). The handler runs on a thread of its own.
std::atomic<unsigned long> caught{0};
// Set once the game's own thread has seen the interruption: from then on it starts no read.
std::atomic<bool> seen{false};
HANDLE main_thread = nullptr;
HANDLE caught_event = nullptr;  // set with caught, for a wait beside the input

// The system gives a closing console five seconds; the game's ending takes far less.
constexpr DWORD ending_time_ms = 4000;
// How often the handler cancels the game's read again, until the game has seen the interruption.
constexpr DWORD cancel_every_ms = 10;

BOOL WINAPI on_event(DWORD event) {
    if (!note_console_event(event)) return FALSE;
    if (caught_event != nullptr) SetEvent(caught_event);
    // Wake the game's read of its input, if it is waiting in one. A read that the game starts
    // just after a cancel, having looked before the event came, is cancelled the next time.
    for (DWORD waited = 0; !seen.load() && waited < ending_time_ms; waited += cancel_every_ms) {
        if (main_thread != nullptr) CancelSynchronousIo(main_thread);
        CancelIoEx(GetStdHandle(STD_INPUT_HANDLE), nullptr);
        Sleep(cancel_every_ms);
    }
    // The game ends the process itself once its log is closed. Should it not, the system's
    // own handler, which the FALSE below hands the event on to, ends it.
    Sleep(ending_time_ms);
    return FALSE;
}

}  // namespace

bool note_console_event(unsigned long event) noexcept {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT: {
            unsigned long none = 0;
            caught.compare_exchange_strong(none, event + 1);
            return true;
        }
        default: return false;
    }
}

void install() {
    caught_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &main_thread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    SetConsoleCtrlHandler(on_event, TRUE);
}

bool pending() noexcept {
    if (caught.load() == 0) return false;
    seen.store(true);
    return true;
}

int wake_fd() noexcept { return -1; }

void* wake_event() noexcept { return caught_event; }

void end_process() {
    // What the system's handler does for every one of these events.
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

void end_by_broken_pipe() {}

#else

namespace {

volatile std::sig_atomic_t caught = 0;
int wake[2] = {-1, -1};
bool pipe_ignored = false;  // SIGPIPE was ignored when the program started

constexpr int signals[] = {SIGINT, SIGTERM, SIGHUP};

bool ignored(int sig) noexcept {
    struct sigaction old {};
    return sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
}

void set_action(int sig, void (*handler)(int)) noexcept {
    struct sigaction act {};
    act.sa_handler = handler;
    sigemptyset(&act.sa_mask);
    act.sa_flags = 0;  // no SA_RESTART: a waiting read or write returns EINTR
    sigaction(sig, &act, nullptr);
}

// Raises sig with its default action, unblocked; the process ends unless sig is harmless.
void raise_default(int sig) noexcept {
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
    set_action(SIGXFSZ, SIG_IGN);
}

bool pending() noexcept { return caught != 0; }

int wake_fd() noexcept { return wake[0]; }

void end_process() {
    const int sig = caught;
    if (sig != 0) raise_default(sig);
    // Only if the signal did not end the process after all.
    _exit(128 + sig);
}

void end_by_broken_pipe() {
    if (!pipe_ignored) raise_default(SIGPIPE);
}

bool ready(int fd, short events, int ms) noexcept {
    pollfd p{fd, events, 0};
    return poll(&p, 1, ms) > 0;
}

void wait_ready(int fd, short events, bool (*interrupted)() noexcept) noexcept {
    pollfd p[2] = {{fd, events, 0}, {wake[0], POLLIN, 0}};
    const nfds_t count = p[1].fd >= 0 ? 2 : 1;
    while (!interrupted() && poll(p, count, -1) < 0 && errno == EINTR) {
    }
}

#endif

}  // namespace guessinggame::interrupt
