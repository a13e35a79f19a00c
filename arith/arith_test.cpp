// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include <arith/arith.h>

#include <gtest/gtest.h>

#include <bitset>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

using arith::MOD;
using i64 = std::int64_t;
__extension__ using i128 = __int128;
__extension__ using u128 = unsigned __int128;

constexpr i64 i64_min = std::numeric_limits<i64>::min();
constexpr i64 i64_max = std::numeric_limits<i64>::max();

// The integer routines are constant expressions (their values are the tables' below), and the
// floating ones never throw.
static_assert(arith::mul(arith::binpow(3, 4), arith::add(arith::modd(-1), 3)) == 162 &&
              arith::gcd(arith::lcm(4, 6), 18) == 6 && arith::chmask(arith::clmask(arith::smask(0, 7), 7), 7) == 0);
static_assert(noexcept(arith::findMod(1.0, 2.0)) && noexcept(
    arith::cordist(std::declval<std::pair<double, double>>(), std::declval<std::pair<double, double>>())));

// ---- Independent references: 128-bit arithmetic, the routines' textbook forms. ----

i64 modd_ref(i128 x) {
    i128 r = x % MOD;
    if (r < 0) r += MOD;
    return static_cast<i64>(r);
}
i64 add_ref(i64 a, i64 b) { return modd_ref(i128{modd_ref(a)} + modd_ref(b)); }
i64 mul_ref(i64 a, i64 b) { return modd_ref(i128{modd_ref(a)} * modd_ref(b)); }

// The recursive halving form, a reference apart from the library's loop; it recurses 64 levels
// at most.
i64 binpow_ref(i64 a, i64 n) {  // NOLINT(misc-no-recursion)
    if (n <= 0) return 1;
    const i64 h = binpow_ref(a, n / 2);
    return n % 2 == 0 ? mul_ref(h, h) : mul_ref(mul_ref(h, h), a);
}

// The unreduced loop, which needs 128 bits for the first square.
i64 powmod_ref(i64 a, i64 b) {
    if (b < 0) return 1;
    i128 r = 1;
    i128 base = a;
    for (; b != 0; b /= 2) {
        if (b % 2 != 0) r = r * base % MOD;
        base = base * base % MOD;
    }
    return static_cast<i64>(r);
}

i128 gcd_ref(i128 a, i128 b) {
    while (b != 0) {
        const i128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

i64 lcm_ref(i64 a, i64 b) {
    const i128 g = gcd_ref(a, b);
    if (g == 0) return 0;
    const i128 exact = i128{a} * (i128{b} / g);
    return static_cast<i64>(static_cast<std::uint64_t>(static_cast<u128>(exact)));
}

// Bit i of a 32-bit word, as std::bitset keeps it; an index outside the word names no bit.
std::bitset<32> bits_of(std::int32_t m) { return {static_cast<std::uint32_t>(m)}; }
std::int32_t word_of(const std::bitset<32>& b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b.to_ulong()));
}
std::int32_t smask_ref(std::int32_t m, std::int32_t i) {
    if (i < 0 || i >= 32) return m;
    return word_of(bits_of(m).set(static_cast<std::size_t>(i)));
}
std::int32_t clmask_ref(std::int32_t m, std::int32_t i) {
    if (i < 0 || i >= 32) return m;
    return word_of(bits_of(m).reset(static_cast<std::size_t>(i)));
}
std::int32_t chmask_ref(std::int32_t m, std::int32_t i) {
    if (i < 0 || i >= 32) return 0;
    return bits_of(m).test(static_cast<std::size_t>(i)) ? 1 : 0;
}

// Generated operands with the edge values mixed in about one time in four.
class operands {
public:
    i64 next() {
        static constexpr i64 edges[] = {0,       1,           -1,          MOD,      -MOD,
                                        MOD - 1, MOD + 1,     -MOD - 1,    -MOD + 1, i64_min,
                                        i64_max, i64_min + 1, i64_max - 1, 2,        -2};
        switch (pick_(gen_) % 4) {
            case 0: return edges[pick_(gen_) % std::size(edges)];
            case 1: return static_cast<i64>(gen_()) % (MOD * 3);            // near the modulus
            case 2: return static_cast<i64>(gen_()) >> (pick_(gen_) % 63);  // every magnitude
            default: return static_cast<i64>(gen_());
        }
    }

private:
    std::mt19937_64 gen_{20261222};
    std::uniform_int_distribution<unsigned> pick_{0, 1u << 20};
};

constexpr int sweeps = 200000;

// ---- Documented edge values and the cases where the textbook forms would fault. ----

struct int_case {
    const char* what;
    i64 got;
    i64 want;
};

TEST(Arith, DocumentedAndBoundaryValues) {
    const int_case cases[] = {
        {"modd(-1)", arith::modd(-1), MOD - 1},
        {"modd(MOD)", arith::modd(MOD), 0},
        {"modd(-MOD)", arith::modd(-MOD), 0},
        {"modd(INT64_MIN)", arith::modd(i64_min), modd_ref(i64_min)},
        {"add(MOD-1, 1)", arith::add(MOD - 1, 1), 0},
        {"add(INT64_MAX, INT64_MAX)", arith::add(i64_max, i64_max), add_ref(i64_max, i64_max)},
        {"mul(-1, -1)", arith::mul(-1, -1), 1},
        {"mul(2, -3)", arith::mul(2, -3), MOD - 6},
        {"mul(INT64_MIN, INT64_MIN)", arith::mul(i64_min, i64_min), mul_ref(i64_min, i64_min)},
        {"binpow(3, 4)", arith::binpow(3, 4), 81},
        {"powmod(3, 4)", arith::powmod(3, 4), 81},
        {"binpow(0, 0)", arith::binpow(0, 0), 1},
        {"powmod(0, 0)", arith::powmod(0, 0), 1},
        {"binpow(MOD, 0)", arith::binpow(MOD, 0), 1},
        {"powmod(-7, 0)", arith::powmod(-7, 0), 1},
        {"binpow(5, -3)", arith::binpow(5, -3), 1},
        {"binpow(-2, 3)", arith::binpow(-2, 3), MOD - 8},
        {"powmod(-2, 3)", arith::powmod(-2, 3), -8},
        {"3 * binpow(3, MOD-2)", arith::mul(3, arith::binpow(3, MOD - 2)), 1},
        {"3 * powmod(3, MOD-2)", arith::mul(3, arith::powmod(3, MOD - 2)), 1},
        {"powmod(MOD+1, 1)", arith::powmod(MOD + 1, 1), 1},
        // A negative exponent would never reach 0 by shifting: it is taken as no power at all.
        {"powmod(2, -1)", arith::powmod(2, -1), 1},
        {"powmod(3, INT64_MIN)", arith::powmod(3, i64_min), 1},
        // A base whose square does not fit in 64 bits still gives the true remainder.
        {"powmod(INT64_MAX, 2)", arith::powmod(i64_max, 2), powmod_ref(i64_max, 2)},
        {"powmod(INT64_MIN, 3)", arith::powmod(i64_min, 3), powmod_ref(i64_min, 3)},
        {"gcd(12, 18)", arith::gcd(12, 18), 6},
        {"gcd(7, 0)", arith::gcd(7, 0), 7},
        {"gcd(0, 0)", arith::gcd(0, 0), 0},
        {"gcd(4, -6)", arith::gcd(4, -6), -2},
        {"gcd(-4, 6)", arith::gcd(-4, 6), 2},
        {"gcd(INT64_MIN, -1)", arith::gcd(i64_min, -1), -1},
        {"gcd(INT64_MIN, INT64_MIN)", arith::gcd(i64_min, i64_min), i64_min},
        {"lcm(4, 6)", arith::lcm(4, 6), 12},
        {"lcm(4, -6)", arith::lcm(4, -6), 12},
        {"lcm(-4, 6)", arith::lcm(-4, 6), -12},
        {"lcm(5, 0)", arith::lcm(5, 0), 0},
        {"lcm(0, 5)", arith::lcm(0, 5), 0},
        {"lcm(0, 0)", arith::lcm(0, 0), 0},
        // 3 * INT64_MIN wraps to INT64_MIN.
        {"lcm(3, INT64_MIN)", arith::lcm(3, i64_min), i64_min},
        // gcd(-1, INT64_MIN) is -1, so b / gcd would be INT64_MIN / -1.
        {"lcm(-1, INT64_MIN)", arith::lcm(-1, i64_min), i64_min},
        {"lcm(INT64_MAX, INT64_MAX - 1)", arith::lcm(i64_max, i64_max - 1),
         static_cast<i64>(static_cast<std::uint64_t>(i64_max) * static_cast<std::uint64_t>(i64_max - 1))},
        {"smask(0, 3)", arith::smask(0, 3), 8},
        {"clmask(15, 0)", arith::clmask(15, 0), 14},
        {"chmask(5, 2)", arith::chmask(5, 2), 1},
        {"chmask(5, 1)", arith::chmask(5, 1), 0},
        {"chmask(-1, 31)", arith::chmask(-1, 31), 1},
        {"smask(0, 31)", arith::smask(0, 31), std::numeric_limits<std::int32_t>::min()},
        {"clmask(-1, 31)", arith::clmask(-1, 31), std::numeric_limits<std::int32_t>::max()},
        // An index outside 0 to 31 names no bit.
        {"smask(5, 32)", arith::smask(5, 32), 5},
        {"smask(5, -1)", arith::smask(5, -1), 5},
        {"clmask(5, 32)", arith::clmask(5, 32), 5},
        {"clmask(5, -1)", arith::clmask(5, -1), 5},
        {"chmask(-1, 32)", arith::chmask(-1, 32), 0},
        {"chmask(-1, -1)", arith::chmask(-1, -1), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// findMod's promise: the exact remainder, of the dividend's sign (a zero too), smaller than the
// divisor and the dividend itself where that is smaller; NaN for a zero divisor, an infinite
// dividend or a NaN.
TEST(Arith, FindModIsTheExactRemainderWithTheDividendsSign) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double tiny = std::numeric_limits<double>::denorm_min();
    const struct {
        double a;
        double b;
        double want;  // NaN: NaN
    } cases[] = {
        // Each sign of dividend and divisor: the divisor's sign does not count.
        {7.5, 2, 1.5},
        {-7.5, 2, -1.5},
        {7.5, -2, 1.5},
        {-7.5, -2, -1.5},
        // A zero remainder keeps the dividend's sign.
        {6, 2, 0.0},
        {-6, 2, -0.0},
        {-0.0, 3, -0.0},
        // A dividend smaller than the divisor, down to the smallest, is the remainder itself.
        {1, 3, 1},
        {-1, inf, -1},
        {tiny, 1, tiny},
        {5, inf, 5},
        // Exact, where subtracting the divisor again and again would drift or take for ever.
        {0.3, 0.1, 0.3 - 2 * 0.1},
        {1e300, 1, 0},
        {std::numeric_limits<double>::max(), 2, 0},
        {1, tiny, 0},
        // No remainder at all.
        {1, 0, nan},
        {-1, -0.0, nan},
        {inf, 2, nan},
        {-inf, 2, nan},
        {nan, 2, nan},
        {2, nan, nan},
    };
    for (const auto& c : cases) {
        const double got = arith::findMod(c.a, c.b);
        if (std::isnan(c.want)) {
            EXPECT_TRUE(std::isnan(got)) << c.a << " % " << c.b << " = " << got;
            continue;
        }
        EXPECT_EQ(got, c.want) << c.a << " % " << c.b;
        EXPECT_EQ(std::signbit(got), std::signbit(c.a)) << c.a << " % " << c.b;
        EXPECT_LT(std::fabs(got), std::fabs(c.b)) << c.a << " % " << c.b;
    }
}

TEST(Arith, FloatingEdgeValues) {
    EXPECT_EQ(arith::cordist({0, 0}, {3, 4}), 5);
    EXPECT_EQ(arith::cordist({-2.5, 7}, {-2.5, 7}), 0);
    EXPECT_DOUBLE_EQ(arith::cordist({0, 0}, {1e200, 1e200}), std::hypot(1e200, 1e200));
    EXPECT_DOUBLE_EQ(arith::cordist({0, 0}, {3e-200, 4e-200}), 5e-200);
    EXPECT_EQ(arith::cordist({0, 0}, {std::numeric_limits<double>::infinity(), 0}),
              std::numeric_limits<double>::infinity());
}

// ---- Sweeps against the references. ----

TEST(Arith, ModularRoutinesMatchWideArithmetic) {
    operands gen;
    for (int k = 0; k < sweeps; ++k) {
        const i64 a = gen.next();
        const i64 b = gen.next();
        ASSERT_EQ(arith::modd(a), modd_ref(a)) << a;
        ASSERT_EQ(arith::add(a, b), add_ref(a, b)) << a << ' ' << b;
        ASSERT_EQ(arith::mul(a, b), mul_ref(a, b)) << a << ' ' << b;
    }
}

TEST(Arith, PowersMatchTheirTextbookForms) {
    operands gen;
    std::mt19937_64 exps{7};
    for (int k = 0; k < sweeps / 4; ++k) {
        const i64 a = gen.next();
        // Mostly small and moderate exponents, sometimes any 64-bit value.
        const i64 n = k % 3 == 0 ? gen.next() : static_cast<i64>(exps() % 200000) - 1000;
        ASSERT_EQ(arith::binpow(a, n), binpow_ref(a, n)) << a << ' ' << n;
        ASSERT_EQ(arith::powmod(a, n), powmod_ref(a, n)) << a << ' ' << n;
    }
}

TEST(Arith, GcdAndLcmMatchWideArithmetic) {
    operands gen;
    for (int k = 0; k < sweeps; ++k) {
        i64 a = gen.next();
        i64 b = gen.next();
        if (k % 2 == 0) {  // share a factor, so that gcd and lcm are not trivial
            const i64 f = static_cast<i64>(gen.next() % 100000);
            a = static_cast<i64>(static_cast<std::uint64_t>(a % 1000000) * static_cast<std::uint64_t>(f));
            b = static_cast<i64>(static_cast<std::uint64_t>(b % 1000000) * static_cast<std::uint64_t>(f));
        }
        ASSERT_EQ(arith::gcd(a, b), static_cast<i64>(gcd_ref(a, b))) << a << ' ' << b;
        ASSERT_EQ(arith::lcm(a, b), lcm_ref(a, b)) << a << ' ' << b;
    }
}

// The reference is the distance of the same differences in extended precision, whose range
// holds every square of a double: near exact, with no overflow or underflow.
TEST(Arith, CordistIsWithinTwoUlpOfTheExactDistanceAcrossTheExponentRange) {
    static_assert(std::numeric_limits<long double>::max_exponent > 2 * std::numeric_limits<double>::max_exponent &&
                  std::numeric_limits<long double>::digits > std::numeric_limits<double>::digits);
    std::mt19937_64 gen{13};
    std::uniform_real_distribution<double> mant{-1, 1};
    std::uniform_int_distribution<int> expo{-1070, 1020};
    auto value = [&] { return std::ldexp(mant(gen), expo(gen)); };
    for (int k = 0; k < sweeps; ++k) {
        // One scale for both coordinates most of the time, so that the two squares compete.
        const int e = expo(gen);
        const bool same_scale = k % 4 != 0;
        const std::pair<double, double> p{same_scale ? std::ldexp(mant(gen), e) : value(),
                                          same_scale ? std::ldexp(mant(gen), e) : value()};
        const std::pair<double, double> q{k % 8 == 0 ? 0.0 : -p.first / 3, k % 8 == 0 ? 0.0 : p.second / 5};
        const long double dx = p.first - q.first;
        const long double dy = p.second - q.second;
        const long double exact = std::sqrt(dx * dx + dy * dy);
        const auto nearest = static_cast<double>(exact);
        const double ulp = std::nextafter(nearest, std::numeric_limits<double>::infinity()) - nearest;
        const double got = arith::cordist(p, q);
        ASSERT_TRUE(std::isfinite(got)) << p.first << ' ' << p.second;
        ASSERT_LE(std::fabs(static_cast<long double>(got) - exact), 2.0L * ulp) << p.first << ' ' << p.second;
    }
}

// The plain square root is taken for sums of squares from 2^-960 to the largest double, both
// ends included, and hypot outside: at each edge, a point whose squares sum to the edge itself
// and one whose sum lies just beyond it, where the two formulas part by an ulp.
TEST(Arith, CordistTakesThePlainFormulaUpToTheEdgesOfItsRange) {
    const struct {
        double x;
        double y;
        bool plain;  // whether the sum of squares lies in the plain formula's range
    } cases[] = {
        {0x1.ad49e1119629ap-481, 0x1.17069023b7816p-481, true},   // sums to 2^-960
        {0x1.236b2ac125a6cp-481, 0x1.1a955d6094f6ap-481, false},  // in [2^-961, 2^-960)
        {0x1.79780e6a53b39p+511, 0x1.59ebb75af6987p+511, true},   // sums to the largest double
    };
    const auto sum = [](double x, double y) { return x * x + y * y; };
    const auto in_range = [](double s) { return s >= 0x1p-960 && s <= std::numeric_limits<double>::max(); };
    for (const auto& c : cases) {
        // Where a multiply and an add are fused (aarch64), the sums round otherwise, and these
        // points lie elsewhere.
        if (in_range(sum(c.x, c.y)) != c.plain) GTEST_SKIP() << "sums of squares round otherwise here";
    }
    for (const auto& c : cases) {
        const double s = sum(c.x, c.y);
        EXPECT_EQ(arith::cordist({0, 0}, {c.x, c.y}), c.plain ? std::sqrt(s) : std::hypot(c.x, c.y))
            << std::hexfloat << c.x << ' ' << c.y;
    }
}

// Indices that the compiler cannot see: a guard that lets 32 through shifts by the word's width,
// which the machine takes as a shift by 0 and which constant folding would hide.
TEST(Arith, MasksIgnoreIndicesOutsideTheWordAtRunTime) {
    volatile std::int32_t outside[] = {32, 33, 63, -1, -32, std::numeric_limits<std::int32_t>::min()};
    for (const std::int32_t i : outside) {
        EXPECT_EQ(arith::smask(4, i), 4) << i;   // bit 0 clear: a shift by 0 would set it
        EXPECT_EQ(arith::clmask(5, i), 5) << i;  // bit 0 set: a shift by 0 would clear it
        EXPECT_EQ(arith::chmask(1, i), 0) << i;
    }
}

TEST(Arith, MasksMatchPlainUnsignedBitOperations) {
    std::mt19937 gen{17};
    const std::vector<std::int32_t> masks = {
        0, -1, 1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), 0x55555555};
    for (int k = 0; k < sweeps; ++k) {
        const auto m = k < 64 * 6 ? masks[static_cast<std::size_t>(k / 64)] : static_cast<std::int32_t>(gen());
        const std::int32_t i = k < 64 * 6 ? k % 64 - 16 : static_cast<std::int32_t>(gen() % 48) - 8;
        ASSERT_EQ(arith::smask(m, i), smask_ref(m, i)) << m << ' ' << i;
        ASSERT_EQ(arith::clmask(m, i), clmask_ref(m, i)) << m << ' ' << i;
        ASSERT_EQ(arith::chmask(m, i), chmask_ref(m, i)) << m << ' ' << i;
    }
}

}  // namespace
