// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// line_ends: line feeds written as CR LF, as Windows' consoles and text files end their lines.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace guessinggame {

// How much of its text expand_line_ends took, and how much it made of it.
struct expansion {
    std::size_t taken = 0;
    std::size_t made = 0;
};

// Copies text into to, each line feed as CR LF, as far as the copy fits whole.
template <class Char>
[[nodiscard]] constexpr expansion expand_line_ends(std::basic_string_view<Char> text, std::span<Char> to) noexcept {
    expansion done;
    for (; done.taken < text.size(); ++done.taken) {
        const Char c = text[done.taken];
        const bool feed = c == Char('\n');
        if (to.size() - done.made < (feed ? 2U : 1U)) break;
        if (feed) to[done.made++] = Char('\r');
        to[done.made++] = c;
    }
    return done;
}

}  // namespace guessinggame
