// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The console, as far as every platform shares it: none, the escape sequence's clear, and the
// choice between them and the platform's own.
#include "game/platform/console.h"

#include <ostream>

namespace guessinggame {

namespace {

constexpr char clear_sequence[] = "\x1b[H\x1b[2J";

}  // namespace

console console::none(std::ostream& out) { return {out, mode::none}; }

console console::ansi(std::ostream& out) { return {out, mode::ansi}; }

void console::clear() {
    switch (mode_) {
        case mode::none: return;
        case mode::ansi: out_.write(clear_sequence, sizeof clear_sequence - 1); return;
        case mode::own: clear_own(); return;
    }
}

}  // namespace guessinggame
