// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// interrupt_events: what the game's Windows code needs of the console control handler.
#pragma once

namespace guessinggame::interrupt {

// An event (a HANDLE) that is set once an interruption is caught, for a wait beside the input;
// null before install.
[[nodiscard]] void* wake_event() noexcept;

// Notes a console control event; true for those that interrupt the game. This is the
// handler's own logic, without its wait.
bool note_console_event(unsigned long event) noexcept;

}  // namespace guessinggame::interrupt
