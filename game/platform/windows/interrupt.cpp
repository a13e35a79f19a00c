// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// Interruptions on Windows: console control events, noted by a handler that runs on a thread of
// its own and cancels the game's waiting read.
#include "game/platform/interrupt.h"

#include <atomic>
#include <cstdlib>

#include "game/platform/windows/interrupt_events.h"
#include "game/platform/windows/windows_api.h"

namespace guessinggame::interrupt {

namespace {

// Whether an interruption has come. The handler runs on a thread of its own.
std::atomic<bool> caught{false};
// Set once the game's own thread has seen the interruption: from then on it starts no read.
std::atomic<bool> seen{false};
// Held by the handler from its look at seen to the end of its cancels, and by the game's thread
// while it sets seen: a cancel meant for a read must never reach the game's last writes (its
// closing record's notice, its farewell), which it would cut short.
SRWLOCK cancelling = SRWLOCK_INIT;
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
    for (DWORD waited = 0; waited < ending_time_ms; waited += cancel_every_ms) {
        AcquireSRWLockExclusive(&cancelling);
        const bool done = seen.load();
        if (!done) {
            if (main_thread != nullptr) CancelSynchronousIo(main_thread);
            CancelIoEx(GetStdHandle(STD_INPUT_HANDLE), nullptr);
        }
        ReleaseSRWLockExclusive(&cancelling);
        if (done) break;
        Sleep(cancel_every_ms);
    }
    // The game ends the process itself once its log is closed. Should it not, this ends it, as
    // interrupted: the system's own handler would not say so everywhere (Wine's exits with 0).
    Sleep(ending_time_ms);
    end_process();
}

}  // namespace

bool note_console_event(unsigned long event) noexcept {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT: caught.store(true); return true;
        default: return false;
    }
}

void install() {
    caught_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &main_thread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    SetConsoleCtrlHandler(on_event, TRUE);
}

// Windows sets a process no file-size limit.
void ignore_file_size_limit() noexcept {}

bool pending() noexcept { return caught.load(); }

bool notice() noexcept {
    if (!pending()) return false;
    if (!seen.load()) {
        // A cancel that the handler has begun ends before the lock is the game's: once seen is
        // set, none is on its way to the game's next write.
        AcquireSRWLockExclusive(&cancelling);
        seen.store(true);
        ReleaseSRWLockExclusive(&cancelling);
    }
    return true;
}

void* wake_event() noexcept { return caught_event; }

void end_process() {
    // What the system's handler does for every one of these events.
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

void end_by_broken_pipe() {}

}  // namespace guessinggame::interrupt
