// SPDX-License-Identifier: MIT
#include "game/logic/format.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace guessinggame {

namespace {

// Room for the longest text of six significant digits in the default notation: sign, digit,
// point, five digits, exponent sign and three digits ("-1.23457e-308"). to_chars into that
// much never fails, so its result needs no check.
constexpr std::size_t money_room = 13;
static_assert(std::numeric_limits<double>::max_exponent10 < 1000 &&
              std::numeric_limits<double>::min_exponent10 - std::numeric_limits<double>::max_digits10 > -1000);

// The same for a long long: one digit more than digits10, and a sign ("-9223372036854775808").
constexpr std::size_t int_room = std::numeric_limits<long long>::digits10 + 2;

[[nodiscard]] std::string_view money_text(char (&buf)[money_room], double x) noexcept {
    const char* const end = std::to_chars(buf, buf + money_room, x, std::chars_format::general, 6).ptr;
    return {buf, static_cast<std::size_t>(end - buf)};
}

}  // namespace

void append_money(std::string& out, double x) {
    // Whole amounts below a million, the usual case, read the same in plain decimal.
    if (x > -1e6 && x < 1e6 && x == static_cast<double>(static_cast<long long>(x)) && !(x == 0 && std::signbit(x))) {
        append_int(out, static_cast<long long>(x));
        return;
    }
    char buf[money_room];
    out += money_text(buf, x);
}

bool same_money(double a, double b) noexcept {
    char x[money_room];
    char y[money_room];
    return money_text(x, a) == money_text(y, b);
}

void append_int(std::string& out, long long n) {
    char buf[int_room];
    const char* const end = std::to_chars(buf, buf + int_room, n).ptr;
    out.append(buf, static_cast<std::size_t>(end - buf));
}

}  // namespace guessinggame
