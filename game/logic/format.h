// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// format: writing money and counts as the stream's default notation does, without locale cost.
#pragma once

#include <string>

namespace guessinggame {

// Appends x in the stream's default floating notation: six significant digits, trailing zeros
// dropped, exponent form below 1e-4 and from 1e6 on (400, 2.5, 1e+06).
void append_money(std::string& out, double x);

// Whether a and b are written alike in that notation: the same amount, as the player sees it.
[[nodiscard]] bool same_money(double a, double b) noexcept;

// Appends n in plain decimal.
void append_int(std::string& out, long long n);

}  // namespace guessinggame
