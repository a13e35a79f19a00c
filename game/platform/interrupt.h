// SPDX-License-Identifier: MIT
// interrupt: Ctrl-C, a closed terminal or a kill, caught so that the game can end as at end of input.
#pragma once

namespace guessinggame::interrupt {

// Catches what interrupts a console program: SIGINT, SIGTERM and SIGHUP on POSIX systems (a
// signal ignored when the program started stays ignored); Ctrl-C, Ctrl-Break, the console
// window closed, logoff and shutdown on Windows. Nothing else is done when one comes: it is
// noted, and a waiting read or write of the console gives up.
// SIGPIPE and SIGXFSZ are ignored, so that a reader gone or a file-size limit reached is a
// failed write (EPIPE, EFBIG) that the game handles where it writes.
void install();

// Whether an interruption has been caught. On Windows, once the game's thread has been told
// so, the handler stops cancelling its reads: call it from that thread only.
[[nodiscard]] bool pending() noexcept;

// A descriptor that becomes readable once an interruption is caught, for poll beside the
// input; -1 where there is none (Windows, or before install).
[[nodiscard]] int wake_fd() noexcept;

// Ends the process the way the caught interruption would have ended it uncaught: on POSIX
// systems the signal is raised again with its default action; on Windows the process exits as
// the system's own handler ends a console program.
[[noreturn]] void end_process();

// Ends the process by SIGPIPE, as a program whose output reader went away ends, unless SIGPIPE
// was ignored when the program started; then, and on Windows, it returns.
void end_by_broken_pipe();

#ifndef _WIN32
// Whether fd is ready for events (POLLIN, POLLOUT) within ms milliseconds (0: now).
[[nodiscard]] bool ready(int fd, short events, int ms) noexcept;

// Waits until fd is ready for events, or an interruption is caught: interrupted says so, and a
// signal that lands just before the wait wakes it through wake_fd.
void wait_ready(int fd, short events, bool (*interrupted)() noexcept) noexcept;
#endif

#ifdef _WIN32
// An event (a HANDLE) that is set once an interruption is caught, for a wait beside the input;
// null before install.
[[nodiscard]] void* wake_event() noexcept;

// Notes a console control event; true for those that interrupt the game. This is the
// handler's own logic, without its wait.
bool note_console_event(unsigned long event) noexcept;
#endif

}  // namespace guessinggame::interrupt
