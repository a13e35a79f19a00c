// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/format.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace guessinggame {

char* write_money(char* out, double x) noexcept {
    // Whole amounts below a million, the usual case, read the same in plain decimal.
    if (x > -1e6 && x < 1e6 && x == static_cast<double>(static_cast<long long>(x)) && !(x == 0 && std::signbit(x)))
        return write_int(out, static_cast<long long>(x));
    const auto [end, ec] = std::to_chars(out, out + number_chars, x, std::chars_format::general, 6);
    return ec == std::errc{} ? end : out;
}

void append_money(std::string& out, double x) {
    char buf[number_chars];
    out.append(buf, write_money(buf, x));
}

bool same_money(double a, double b) noexcept {
    char x[32];
    char y[32];
    const auto rx = std::to_chars(x, x + sizeof x, a, std::chars_format::general, 6);
    const auto ry = std::to_chars(y, y + sizeof y, b, std::chars_format::general, 6);
    return rx.ec == std::errc{} && ry.ec == std::errc{} && std::string_view(x, rx.ptr) == std::string_view(y, ry.ptr);
}

char* write_int(char* out, long long n) noexcept {
    const auto [end, ec] = std::to_chars(out, out + number_chars, n);
    return ec == std::errc{} ? end : out;
}

void append_int(std::string& out, long long n) {
    char buf[number_chars];
    out.append(buf, write_int(buf, n));
}

}  // namespace guessinggame
