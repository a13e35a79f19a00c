// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// input: reading the player's answers: numbers, names and the Enter key.
#pragma once

#include <iosfwd>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/base/utf8.h"

namespace guessinggame {

// An answer longer than this is no number: a number read stops there and fails.
inline constexpr std::size_t max_number_text = 4096;
// The longest name kept; the rest of its line is read and dropped.
inline constexpr std::size_t max_name = 1024;

// Each reads one number as libstdc++'s `in >> value` does (libc++'s differs: it takes
// hexadecimal, and all of "12abc" as a failure): white space is skipped (flushing the tied stream
// first), the longest prefix of the number's form is taken, and what follows stays in the input.
// The number read, or nothing when the answer holds no number or one out of the type's range:
// then failbit is set. Reaching the end of input sets eofbit. An answer of more than
// max_number_text characters is no number, whatever its digits.
[[nodiscard]] std::optional<int> read_int(std::istream& in);
[[nodiscard]] std::optional<double> read_money(std::istream& in);

// The decimal amount that all of text is: digits with an optional minus sign, point and
// exponent (whose own sign may be + or -), and nothing else. A leading + is refused: read_money
// takes it off before it parses. Nothing when text is no such number, or no finite one; an
// underflow is its tiny or zero value.
[[nodiscard]] std::optional<double> parse_money(std::string_view text);

// The next line, as std::getline reads it, without its line feed or the carriage return before
// it, and at most max bytes of it: the rest of the line is read and dropped, and a UTF-8
// character is never cut in two. A line feed that comes first and belongs to the Enter that
// read_enter took (see there) is not a line of its own. Nothing when the input ends before any
// character of a line (failbit and eofbit set); a last line without its line feed is a line.
[[nodiscard]] std::optional<std::string> read_line(std::istream& in, std::size_t max = max_name);

// Reads the one character of an Enter key, whatever it is. A carriage return counts as one
// Enter with the line feed after it: when that has come with it, it is taken at once; when the
// carriage return ended what had come, the next read_line takes a line feed that comes first
// as this Enter's. So CR LF is one Enter however the reads fall, and a lone CR never waits for
// more. False at the end of input.
[[nodiscard]] bool read_enter(std::istream& in);

// Replaces what could steer a terminal or start a line of its own, in the terminal or in the
// log, by one '?' each: the C0 controls but the tab, DEL, the C1 controls (U+0080 to U+009F
// written as UTF-8, and any byte 80 to 9F that is no part of a well-formed UTF-8 character) and
// the line and paragraph separators U+2028 and U+2029. Everything else is kept byte for byte,
// well-formed UTF-8 among it (whose continuation bytes may lie in 80 to 9F, as the C4 9B of
// U+011B does).
void mask_controls(std::string& text) noexcept;

}  // namespace guessinggame
