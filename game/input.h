// SPDX-License-Identifier: MIT
// input: reading the player's numbers exactly as the stream's formatted extraction does, faster.
#pragma once

#include <iosfwd>

#include <cstddef>
#include <string>
#include <string_view>

namespace guessinggame {

// An answer longer than this is no number: a number read stops there and fails.
inline constexpr std::size_t max_number_text = 4096;
// The longest name kept; the rest of its line is read and dropped.
inline constexpr std::size_t max_name = 1024;

// Each reads like `in >> value`: white space is skipped (flushing the tied stream first),
// the longest prefix of the number's form is taken, and what follows stays in the input.
// A read that finds no number, or one out of the type's range, sets failbit and returns false;
// reaching the end of input sets eofbit. value is set only on success. An answer of more than
// max_number_text characters fails without being stored.
[[nodiscard]] bool read_int(std::istream& in, int& value);
[[nodiscard]] bool read_money(std::istream& in, double& value);

// Parses all of text as a decimal amount, as the stream would read it: digits with an optional
// sign, point and exponent, and nothing else. False when it is no such number, or no finite one;
// an underflow is its tiny or zero value.
[[nodiscard]] bool parse_money(std::string_view text, double& value);

// Reads a line like std::getline, without its line feed or the carriage return before it, but
// keeps at most max bytes of it: the rest of the line is read and dropped, and a UTF-8
// character is never cut in two.
[[nodiscard]] bool read_line(std::istream& in, std::string& line, std::size_t max = max_name);

// Reads the one character of an Enter key: a carriage return and the line feed after it, when
// that is already at hand, count as one. False at the end of input.
[[nodiscard]] bool read_enter(std::istream& in);

// Replaces each control character (C0 but the tab, and DEL) by '?', so that a name can neither
// steer the terminal nor start a line of its own in the log. Other bytes, UTF-8 among them,
// are kept.
void mask_controls(std::string& text) noexcept;

// How many bytes of text are whole UTF-8 characters: all of it, or less when it ends in the
// first bytes of a character whose other bytes have not come yet. Bytes that are not UTF-8
// count as whole.
[[nodiscard]] constexpr std::size_t utf8_whole(std::string_view text) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const std::size_t at = text.size() - back;
        const unsigned b = byte(at);
        if ((b & 0xC0U) == 0x80U) continue;  // a continuation byte: the lead is further back
        const std::size_t length = (b & 0xE0U) == 0xC0U ? 2 : (b & 0xF0U) == 0xE0U ? 3 : (b & 0xF8U) == 0xF0U ? 4 : 1;
        return length > back ? at : text.size();
    }
    return text.size();
}

// How many bytes of text to keep so that at most max are kept and no UTF-8 character that
// starts before max is cut: max itself, or less when a multi-byte character straddles it.
[[nodiscard]] constexpr std::size_t utf8_cut(std::string_view text, std::size_t max) noexcept {
    if (text.size() <= max) return text.size();
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if ((byte(max) & 0xC0U) != 0x80U) return max;  // the first byte dropped starts a character
    // Back to the lead byte of the character that straddles max: at most three bytes back.
    std::size_t lead = max;
    while (lead > 0 && max - lead < 3) {
        --lead;
        if ((byte(lead) & 0xC0U) != 0x80U) break;
    }
    return (byte(lead) & 0xC0U) == 0xC0U ? lead : max;  // text that is not UTF-8 is cut at max
}

}  // namespace guessinggame
