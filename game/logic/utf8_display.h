// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// utf8_display: how a terminal shows UTF-8 text: the columns it takes, and the controls that reorder it.
#pragma once

#include <cstddef>
#include <string_view>

namespace guessinggame {

// The columns that a terminal gives a printable character: 0 for a combining mark or a
// format character (general categories Mn, Me and Cf, but the soft hyphen; and the Hangul
// vowels and final consonants that join the syllable before them), 2 for an East Asian wide or
// fullwidth one (and the unassigned code points of the CJK blocks and of planes 2 and 3), and
// 1 for any other. Controls are not printable: they get 1 here, and are masked before they are
// shown. As Unicode 14 has it.
[[nodiscard]] int char_columns(char32_t c) noexcept;

// Whether c is one of the controls that reorder the text after them: the marks U+200E, U+200F
// and U+061C, the embeddings and overrides U+202A to U+202E and the isolates U+2066 to U+2069.
// One left open turns the rest of its line around.
[[nodiscard]] constexpr bool is_bidi_control(char32_t c) noexcept {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The columns that text takes: each well-formed UTF-8 character its char_columns, and each byte
// that is no part of one, 1 (a terminal shows it as one replacement character).
[[nodiscard]] std::size_t text_columns(std::string_view text) noexcept;

// How many bytes of text's start take at most max columns, cut between characters: a
// character that would go past max is left out whole, and the marks of no width that follow
// the last character kept stay with it.
[[nodiscard]] std::size_t bytes_within_columns(std::string_view text, std::size_t max) noexcept;

}  // namespace guessinggame
