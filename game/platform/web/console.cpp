// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The console in the browser: the page's terminal, which is cleared by the common escape sequence.
#include "game/platform/console.h"

#include "game/platform/web/host.h"

namespace guessinggame {

// No console here is of mode own: the terminal's own clear is the escape sequence's.
struct console::native {};

void console::native_deleter::operator()(native* state) const noexcept { delete state; }

console console::own(std::ostream& out, const char* /*term*/) { return ansi(out); }

console console::standard(std::ostream& out) { return ansi(out); }

// Nothing here makes a console of mode own, so nothing calls this.
void console::clear_own() {}

// The terminal's mode is never changed.
void console::restore() noexcept {}

bool console::own_window() noexcept { return false; }

int console::width() noexcept { return web::columns(); }

}  // namespace guessinggame
