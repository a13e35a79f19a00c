// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The console in the browser: the page's terminal, which is cleared by the common escape sequence.
#include "game/platform/console.h"

#include "game/platform/web/host.h"

namespace guessinggame {

// The page's terminal needs nothing kept of it: no console here has a native, whose type is
// complete only for the destructor. Nor is the constructor that takes one defined: it is for
// consoles of mode own, which the browser never makes.
struct console::native {};

console::console(std::ostream& out, mode m) noexcept : out_(out), mode_(m) {}

// The terminal's mode is never changed.
console::~console() = default;

console console::own(std::ostream& out, const char* /*term*/) { return ansi(out); }

console console::standard(std::ostream& out) { return ansi(out); }

// Nothing here makes a console of mode own, so nothing calls this.
void console::clear_own() {}

void console::restore() noexcept {}

bool console::own_window() noexcept { return false; }

int console::width() noexcept { return web::columns(); }

}  // namespace guessinggame
