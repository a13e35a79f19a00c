// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/format.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace guessinggame {

void append_money(std::string& out, double x) {
    // Whole amounts below a million, the usual case, read the same in plain decimal.
    if (x > -1e6 && x < 1e6 && x == static_cast<double>(static_cast<long long>(x)) && !(x == 0 && std::signbit(x))) {
        append_int(out, static_cast<long long>(x));
        return;
    }
    char buf[32];  // "-1.23457e-308" is the longest form
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 6);
    if (ec == std::errc{}) out.append(buf, static_cast<std::size_t>(end - buf));
}

bool same_money(double a, double b) noexcept {
    char x[32];
    char y[32];
    const auto rx = std::to_chars(x, x + sizeof x, a, std::chars_format::general, 6);
    const auto ry = std::to_chars(y, y + sizeof y, b, std::chars_format::general, 6);
    return rx.ec == std::errc{} && ry.ec == std::errc{} && std::string_view(x, rx.ptr) == std::string_view(y, ry.ptr);
}

void append_int(std::string& out, long long n) {
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    if (ec == std::errc{}) out.append(buf, static_cast<std::size_t>(end - buf));
}

}  // namespace guessinggame
