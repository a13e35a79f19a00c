// SPDX-License-Identifier: MIT
// input: reading the player's numbers exactly as the stream's formatted extraction does, faster.
#pragma once

#include <iosfwd>

#include <cstddef>
#include <string>
#include <string_view>

#include "game/logic/utf8.h"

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

}  // namespace guessinggame
