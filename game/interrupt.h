// SPDX-License-Identifier: MIT
// interrupt: Ctrl-C, a closed terminal or a kill, caught so that the game can end as at end of input.
#pragma once

namespace interrupt {

// Catches what interrupts a console program: SIGINT, SIGTERM, SIGHUP and SIGPIPE on POSIX
// systems (a signal ignored when the program started stays ignored); Ctrl-C, Ctrl-Break, the
// console window closed, logoff and shutdown on Windows. Nothing else is done when one comes:
// it is noted, and a waiting read of the game's input gives up.
void install();

// Whether an interruption has been caught.
[[nodiscard]] bool pending() noexcept;

// A descriptor that becomes readable once an interruption is caught, for poll beside the
// input; -1 where there is none (Windows, or before install).
[[nodiscard]] int wake_fd() noexcept;

// Ends the process the way the caught interruption would have ended it uncaught: on POSIX
// systems the signal is raised again with its default action; on Windows the process exits as
// the system's own handler ends a console program.
[[noreturn]] void end_process();

#ifdef _WIN32
// Notes a console control event; true for those that interrupt the game. This is the
// handler's own logic, without its wait.
bool note_console_event(unsigned long event) noexcept;
#endif

}  // namespace interrupt
