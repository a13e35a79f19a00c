// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// interrupt: Ctrl-C, a closed terminal or a kill, caught so that the game can end as at end of input.
#pragma once

// What acts on the whole process stands in a namespace of its own, so that it reads as what it
// does to the process: interrupt::install(), interrupt::pending().
namespace guessinggame::interrupt {

// Catches what interrupts a console program (SIGINT, SIGTERM and SIGHUP, but those ignored when
// the program started; Ctrl-C, Ctrl-Break, a closed window, logoff and shutdown on Windows) and
// only notes it: the game's waits give way to it. SIGPIPE and SIGXFSZ are ignored, so that a
// reader gone or a file-size limit reached is a failed write (EPIPE, EFBIG).
void install();

// On POSIX systems ignores SIGXFSZ, so that a file-size limit reached is a failed write (EFBIG)
// that the program tells where it writes; nothing on Windows. The program's first call: what
// the options answer is written under it too.
void ignore_file_size_limit() noexcept;

// Whether an interruption has been caught. A query only, from any thread.
[[nodiscard]] bool pending() noexcept;

// Whether an interruption has been caught, asked by the game's own thread before it reads,
// which takes notice of it: from the first notice on the thread starts no read, so on Windows
// the handler stops cancelling its reads, which would cut its last writes short too. The same
// as pending elsewhere.
[[nodiscard]] bool notice() noexcept;

// After an interruption a write, to the console or the log, waits this long at most for its
// reader to take something, and a record this long for the log's lock; then it gives way, so
// that the game can end.
inline constexpr int grace_ms = 500;

// Ends the process the way the caught interruption would have ended it uncaught: on POSIX
// systems the signal is raised again with its default action; on Windows the process exits as
// the system's own handler ends a console program.
[[noreturn]] void end_process();

// Ends the process by SIGPIPE, as a program whose output reader went away ends, unless SIGPIPE
// was ignored when the program started; then, and on Windows, it returns.
void end_by_broken_pipe();

}  // namespace guessinggame::interrupt
