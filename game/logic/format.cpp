// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

namespace guessinggame {

// number_chars holds the longest text of six significant digits in the default notation: sign,
// digit, point, five digits, exponent sign and three digits ("-1.23457e-308", 13 characters);
// and a long long: one digit more than digits10, and a sign ("-9223372036854775808"). to_chars
// into that much never fails, so its result needs no check.
static_assert(std::numeric_limits<double>::max_exponent10 < 1000 &&
              std::numeric_limits<double>::min_exponent10 - std::numeric_limits<double>::max_digits10 > -1000);
static_assert(number_chars >= 13 && number_chars >= std::numeric_limits<long long>::digits10 + 2);

namespace {

// Whether the standard library writes a floating-point number of type T with to_chars, in a
// given precision: some do not (libc++ before its version 14, emscripten's among them).
template <class T>
concept writes_floating = requires(char* p, T x) {
    std::to_chars(p, p, x, std::chars_format::general, 6);
};

// x in the general notation with six significant digits: to_chars where the library has it,
// else printf's %g, which writes the same text in the "C" locale that the game never changes.
template <class T>
char* write_general(char* out, T x) noexcept {
    if constexpr (writes_floating<T>) {
        return std::to_chars(out, out + number_chars, x, std::chars_format::general, 6).ptr;
    } else {
        return out + std::snprintf(out, number_chars, "%.6g", x);
    }
}

}  // namespace

char* write_money(char* out, double x) noexcept {
    // Whole amounts below a million, the usual case, read the same in plain decimal.
    if (x > -1e6 && x < 1e6 && x == static_cast<double>(static_cast<long long>(x)) && !(x == 0 && std::signbit(x)))
        return write_int(out, static_cast<long long>(x));
    return write_general(out, x);
}

void append_money(std::string& out, double x) {
    char buf[number_chars];
    out.append(buf, write_money(buf, x));
}

bool same_money(double a, double b) noexcept {
    char x[number_chars];
    char y[number_chars];
    // From a start and a length, which every library's string_view takes (not all take two
    // pointers).
    return std::string_view(x, static_cast<std::size_t>(write_money(x, a) - x)) ==
           std::string_view(y, static_cast<std::size_t>(write_money(y, b) - y));
}

char* write_int(char* out, long long n) noexcept { return std::to_chars(out, out + number_chars, n).ptr; }

void append_int(std::string& out, long long n) {
    char buf[number_chars];
    out.append(buf, write_int(buf, n));
}

}  // namespace guessinggame
