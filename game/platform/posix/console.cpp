// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The console on POSIX systems: a terminal, cleared as its terminfo description says.
#include "game/platform/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <utility>

#include "game/platform/posix/terminfo.h"

namespace guessinggame {

struct console::native {
    native(const char* name, int fd) noexcept : type(name, fd) {}
    terminfo type;
};

console::console(std::ostream& out, mode m) noexcept : out_(out), mode_(m) {}

console::console(std::ostream& out, mode m, std::unique_ptr<native> state) noexcept
    : out_(out), mode_(m), native_(std::move(state)) {}

// A terminal's mode is never changed.
console::~console() = default;

console console::own(std::ostream& out, const char* term) {
    auto state = std::make_unique<native>(term, STDOUT_FILENO);
    if (!state->type.clears()) return none(out);
    return {out, mode::own, std::move(state)};
}

console console::standard(std::ostream& out) {
    if (isatty(STDOUT_FILENO) == 0) return none(out);
    return own(out, std::getenv("TERM"));  // NOLINT(concurrency-mt-unsafe): one thread
}

void console::clear_own() { native_->type.clear(out_); }

void console::restore() noexcept {}

bool console::own_window() noexcept { return false; }

int console::width() noexcept {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

}  // namespace guessinggame
