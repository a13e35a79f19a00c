// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// format: writing money and counts as the stream's default notation does, without locale cost.
#pragma once

#include <cstddef>
#include <string>

namespace guessinggame {

// The room that write_money and write_int need: "-1.23457e-308" and "-9223372036854775808" fit.
inline constexpr std::size_t number_chars = 24;

// Writes x in the stream's default floating notation: six significant digits, trailing zeros
// dropped, exponent form below 1e-4 and from 1e6 on (400, 2.5, 1e+06). out has room for
// number_chars; the text's end is given.
char* write_money(char* out, double x) noexcept;
// Appends x as write_money writes it.
void append_money(std::string& out, double x);

// Whether a and b are written alike in that notation: the same amount, as the player sees it.
[[nodiscard]] bool same_money(double a, double b) noexcept;

// Writes n in plain decimal; out has room for number_chars, and the text's end is given.
char* write_int(char* out, long long n) noexcept;
// Appends n in plain decimal.
void append_int(std::string& out, long long n);

}  // namespace guessinggame
