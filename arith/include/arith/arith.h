// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// arith: modular arithmetic, gcd/lcm, a floating remainder, single-bit masks and planar distance.
#pragma once

#include <arith/version.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace arith {

// The modulus of every modular routine; it is prime.
inline constexpr std::int64_t MOD = 1000000007;  // NOLINT(readability-identifier-naming): its published name

// The representative of x in [0, MOD), negative x included.
[[nodiscard]] constexpr std::int64_t modd(std::int64_t x) noexcept {
    const std::int64_t r = x % MOD;
    return r < 0 ? r + MOD : r;
}

namespace detail {
// True when x already lies in [0, MOD).
[[nodiscard]] constexpr bool reduced(std::int64_t x) noexcept {
    return static_cast<std::uint64_t>(x) < static_cast<std::uint64_t>(MOD);
}

// base to the power n modulo MOD by square-and-multiply, for base in [0, MOD); 1 for n <= 0.
// Unsigned remainders by the constant modulus are the cheapest the machine has.
[[nodiscard]] constexpr std::int64_t pow_reduced(std::uint64_t base, std::int64_t n) noexcept {
    constexpr auto m = static_cast<std::uint64_t>(MOD);
    std::uint64_t r = 1;
    for (; n > 0; n >>= 1) {
        if ((n & 1) != 0) r = r * base % m;
        base = base * base % m;
    }
    return static_cast<std::int64_t>(r);
}
}  // namespace detail

// (a + b) mod MOD, in [0, MOD).
[[nodiscard]] constexpr std::int64_t add(std::int64_t a, std::int64_t b) noexcept {
    const std::int64_t s = modd(a) + modd(b);
    return s >= MOD ? s - MOD : s;
}

// (a * b) mod MOD, in [0, MOD). Both factors are reduced first, so the product fits.
[[nodiscard]] constexpr std::int64_t mul(std::int64_t a, std::int64_t b) noexcept {
    if (!detail::reduced(a)) a = modd(a);
    if (!detail::reduced(b)) b = modd(b);
    return a * b % MOD;
}

// a to the power n modulo MOD, in [0, MOD); 1 for n <= 0.
[[nodiscard]] constexpr std::int64_t binpow(std::int64_t a, std::int64_t n) noexcept {
    return detail::pow_reduced(static_cast<std::uint64_t>(modd(a)), n);
}

// a to the power b modulo MOD with truncating remainders, not normalised: a negative base
// can give a negative result (powmod(-2, 3) is -8). A negative exponent gives 1.
[[nodiscard]] constexpr std::int64_t powmod(std::int64_t a, std::int64_t b) noexcept {
    // Repeated truncating remainders keep the sign of the first factor: only a negative base
    // to an odd power comes out negative, and its size is that of the positive base's power.
    // Reducing the base first keeps every product within 64 bits without changing a digit.
    const std::int64_t base = a % MOD;
    const std::int64_t size = detail::pow_reduced(static_cast<std::uint64_t>(base < 0 ? -base : base), b);
    return base < 0 && b > 0 && (b & 1) != 0 ? -size : size;
}

// Greatest common divisor by Euclid's algorithm on truncating remainders; its sign follows
// from them (gcd(4, -6) is -2). gcd(x, 0) is x.
[[nodiscard]] constexpr std::int64_t gcd(std::int64_t a, std::int64_t b) noexcept {
    while (b != 0) {
        // x % -1 is 0, but INT64_MIN % -1 traps on most machines: answer it directly.
        const std::int64_t r = b == -1 ? 0 : a % b;
        a = b;
        b = r;
    }
    return a;
}

// a * (b / gcd(a, b)); 0 when both are 0. A result that does not fit in 64 bits is wrapped
// to 64 bits (two's complement).
[[nodiscard]] constexpr std::int64_t lcm(std::int64_t a, std::int64_t b) noexcept {
    const std::int64_t g = gcd(a, b);
    if (g == 0) return 0;
    // b / -1 overflows for INT64_MIN; its wrapped value is the unsigned negation.
    const std::uint64_t q =
        g == -1 ? std::uint64_t{0} - static_cast<std::uint64_t>(b) : static_cast<std::uint64_t>(b / g);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * q);
}

// The exact remainder of a by b, with the sign of a. NaN for a zero divisor or an infinite
// dividend.
// NOLINTNEXTLINE(readability-identifier-naming): its published name
[[nodiscard]] inline double findMod(double a, double b) noexcept { return std::fmod(a, b); }

// mask with bit i set; a mask with i outside [0, 31] comes back unchanged.
[[nodiscard]] constexpr std::int32_t smask(std::int32_t mask, std::int32_t i) noexcept {
    if (i < 0 || i > 31) return mask;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(mask) | (std::uint32_t{1} << i));
}

// mask with bit i cleared; a mask with i outside [0, 31] comes back unchanged.
[[nodiscard]] constexpr std::int32_t clmask(std::int32_t mask, std::int32_t i) noexcept {
    if (i < 0 || i > 31) return mask;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(mask) & ~(std::uint32_t{1} << i));
}

// Bit i of mask, 0 or 1; 0 for i outside [0, 31].
[[nodiscard]] constexpr std::int32_t chmask(std::int32_t mask, std::int32_t i) noexcept {
    if (i < 0 || i > 31) return 0;
    return (mask >> i) & 1;
}

// Euclidean distance between p and q, without overflow or underflow in the squares.
[[nodiscard]] inline double cordist(std::pair<double, double> p, std::pair<double, double> q) noexcept {
    const double dx = p.first - q.first;
    const double dy = p.second - q.second;
    const double s = dx * dx + dy * dy;
    // Inside this range neither square overflowed, and a square lost to underflow is far
    // below the last digit of s, so the plain formula is within an ulp or so.
    if (s >= 0x1p-960 && s <= std::numeric_limits<double>::max()) return std::sqrt(s);
    return std::hypot(dx, dy);
}

}  // namespace arith
