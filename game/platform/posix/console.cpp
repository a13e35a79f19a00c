// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The console on POSIX systems: a terminal, cleared as its terminfo description says.
#include "game/platform/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <utility>

#include "game/platform/posix/terminfo.h"

namespace guessinggame {

struct console::native {
    native(const char* name, int fd) noexcept : type(name, fd) {}
    terminfo type;  // for mode terminal
};

namespace {

constexpr char clear_sequence[] = "\x1b[H\x1b[2J";

}  // namespace

console::console(std::ostream& out, mode m, std::unique_ptr<native> state) noexcept
    : out_(out), mode_(m), native_(std::move(state)) {}

console::~console() = default;

console console::none(std::ostream& out) { return {out, mode::none, nullptr}; }

console console::ansi(std::ostream& out) { return {out, mode::ansi, nullptr}; }

console console::terminal(std::ostream& out, const char* name) {
    auto state = std::make_unique<native>(name, STDOUT_FILENO);
    if (!state->type.clears()) return none(out);
    return {out, mode::terminal, std::move(state)};
}

console console::standard(std::ostream& out) {
    if (isatty(STDOUT_FILENO) == 0) return none(out);
    return terminal(out, std::getenv("TERM"));  // NOLINT(concurrency-mt-unsafe): one thread
}

void console::clear() {
    switch (mode_) {
        case mode::none: return;
        case mode::terminal: native_->type.clear(out_); return;
        // ansi is made here by console::ansi alone; native, a Windows console's, by no factory.
        case mode::native:
        case mode::ansi: out_.write(clear_sequence, sizeof clear_sequence - 1); return;
    }
}

void console::restore() noexcept {}

bool console::own_window() noexcept { return false; }

int console::width() noexcept {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

}  // namespace guessinggame
