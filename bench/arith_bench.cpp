// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// Times each arith routine beside the plainest code that computes the same thing, and prints
// the ratio of the two.
#include <arith/arith.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using arith::MOD;
using i64 = std::int64_t;

// Each vector in inputs holds exactly this many elements, and each timing loop wraps its index at
// it. A power of two lets the unsigned remainder in those loops become a plain bit mask.
constexpr std::size_t input_count = 1024;

struct inputs {
    std::vector<i64> reduced_a, reduced_b, exps, wide_a, wide_b;
    std::vector<std::int32_t> masks, bits;
    std::vector<double> da, db;
    std::vector<std::pair<double, double>> p, q;

    // One fixed-seed generator feeds all the vectors in turn, so adding, removing or reordering a
    // draw changes the values that follow it, and with them what earlier timings can be compared
    // with.
    inputs() {
        std::mt19937_64 gen{42};
        std::uniform_real_distribution<double> real{-1000, 1000};
        for (std::size_t k = 0; k < input_count; ++k) {
            reduced_a.push_back(static_cast<i64>(gen() % MOD));
            reduced_b.push_back(static_cast<i64>(gen() % MOD));
            exps.push_back(static_cast<i64>(gen() % (1u << 30)));
            // Dropping one bit leaves 63, so the cast cannot come out negative; gcd_ref then never
            // meets a divisor of -1.
            wide_a.push_back(static_cast<i64>(gen() >> 1));
            wide_b.push_back(static_cast<i64>(gen() >> 1));
            masks.push_back(static_cast<std::int32_t>(gen()));
            // smask_ref and its siblings shift without a guard, so the index has to stay within 0
            // to 31.
            bits.push_back(static_cast<std::int32_t>(gen() % 32));
            // Dividends reach a million in magnitude against divisors of about a thousand, so
            // nearly all pairs need a real reduction.
            da.push_back(real(gen) * 1000);
            db.push_back(real(gen) + 1e-3);
            p.emplace_back(real(gen), real(gen));
            q.emplace_back(real(gen), real(gen));
        }
    }
};

// Built on the first call and shared read-only afterwards, so a routine and its reference see the
// same operands.
const inputs& in() {
    static const inputs data;
    return data;
}

// The references: what a careful programmer writes for the common case, with no edge handling.
i64 pow_ref(i64 a, i64 n) {
    i64 r = 1;
    // The base must already lie in [0, MOD): products then stay below 2^60. For 3 to the power 5,
    // bits 101, r becomes 3, the base goes 9 then 81, and the last bit gives 3 * 81 = 243.
    for (; n > 0; n >>= 1) {
        if ((n & 1) != 0) r = r * a % MOD;
        a = a * a % MOD;
    }
    return r;
}
// The first remainder lies between -MOD and MOD, so adding MOD makes it positive and the second
// remainder brings it back in range: -1 becomes 1000000006.
i64 modd_ref(i64 x) { return (x % MOD + MOD) % MOD; }
i64 add_ref(i64 a, i64 b) { return (modd_ref(a) + modd_ref(b)) % MOD; }
// Needs factors small enough for a 64-bit product, which is why it is timed on the reduced
// operands only.
i64 mul_ref(i64 a, i64 b) { return a * b % MOD; }
i64 gcd_ref(i64 a, i64 b) {
    while (b != 0) {
        const i64 t = a % b;
        a = b;
        b = t;
    }
    return a;
}
// Dividing before multiplying keeps the intermediate small: for 4 and 6, 4 * (6 / 2) = 12. The
// operands must not both be 0, since the gcd is then 0.
i64 lcm_ref(i64 a, i64 b) { return a * (b / gcd_ref(a, b)); }
std::int32_t smask_ref(std::int32_t mask, std::int32_t i) { return mask | (1 << i); }
std::int32_t clmask_ref(std::int32_t mask, std::int32_t i) { return mask & ~(1 << i); }
// A negative mask shifts in copies of its sign bit, and the final & 1 drops them: -1 >> 31 is
// still -1, giving 1.
std::int32_t chmask_ref(std::int32_t mask, std::int32_t i) { return (mask >> i) & 1; }
// Coordinates lie within 1000 of zero, so the sum of squares stays under about 8 million and
// cannot overflow.
double dist_ref(std::pair<double, double> p, std::pair<double, double> q) {
    const double dx = p.first - q.first;
    const double dy = p.second - q.second;
    return std::sqrt(dx * dx + dy * dy);
}

// F is a template parameter so that the lambda can be inlined rather than called through a
// pointer. DoNotOptimize keeps the otherwise unused result from being discarded along with the
// work.
template <class F>
void int_pairs(benchmark::State& state, const std::vector<i64>& a, const std::vector<i64>& b, F f) {
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(a[k], b[k]));
        k = (k + 1) % input_count;
    }
}

void modd(benchmark::State& s) {
    int_pairs(s, in().wide_a, in().wide_b, [](i64 a, i64 /*unused*/) { return arith::modd(a); });
}
// Overloads the i64 function of the same name; the argument type decides which one the lambda
// calls.
void modd_ref(benchmark::State& s) {
    int_pairs(s, in().wide_a, in().wide_b, [](i64 a, i64 /*unused*/) { return modd_ref(a); });
}
void add(benchmark::State& s) {
    int_pairs(s, in().wide_a, in().wide_b, [](i64 a, i64 b) { return arith::add(a, b); });
}
void add_ref(benchmark::State& s) {
    int_pairs(s, in().wide_a, in().wide_b, [](i64 a, i64 b) { return add_ref(a, b); });
}
void binpow(benchmark::State& s) {
    int_pairs(s, in().reduced_a, in().exps, [](i64 a, i64 b) { return arith::binpow(a, b); });
}
void binpow_ref(benchmark::State& s) {
    int_pairs(s, in().reduced_a, in().exps, [](i64 a, i64 b) { return pow_ref(a, b); });
}
void powmod(benchmark::State& s) {
    int_pairs(s, in().reduced_a, in().exps, [](i64 a, i64 b) { return arith::powmod(a, b); });
}
// Shares pow_ref with binpow_ref, because the two powers agree for bases that are not negative.
void powmod_ref(benchmark::State& s) {
    int_pairs(s, in().reduced_a, in().exps, [](i64 a, i64 b) { return pow_ref(a, b); });
}
void mul(benchmark::State& s) {
    int_pairs(s, in().reduced_a, in().reduced_b, [](i64 a, i64 b) { return arith::mul(a, b); });
}
void mul_ref(benchmark::State& s) {
    int_pairs(s, in().reduced_a, in().reduced_b, [](i64 a, i64 b) { return mul_ref(a, b); });
}
// Wide operands make arith::mul take its reduction branches, which the reduced ones skip. It has
// no reference, so it shows in the usual table but not among the ratios.
void mul_unreduced(benchmark::State& s) {
    int_pairs(s, in().wide_a, in().wide_b, [](i64 a, i64 b) { return arith::mul(a, b); });
}
void gcd(benchmark::State& s) {
    int_pairs(s, in().wide_a, in().wide_b, [](i64 a, i64 b) { return arith::gcd(a, b); });
}
void gcd_ref(benchmark::State& s) {
    int_pairs(s, in().wide_a, in().wide_b, [](i64 a, i64 b) { return gcd_ref(a, b); });
}
// Small operands, so that the plain product does not overflow.
void lcm(benchmark::State& s) {
    // The + 1 keeps both operands above 0, and the product stays near 10^14 at most. lcm_ref must
    // use the same expressions for the ratio to mean anything.
    int_pairs(s, in().exps, in().reduced_b, [](i64 a, i64 b) { return arith::lcm(a + 1, b % 100000 + 1); });
}
void lcm_ref(benchmark::State& s) {
    int_pairs(s, in().exps, in().reduced_b, [](i64 a, i64 b) { return lcm_ref(a + 1, b % 100000 + 1); });
}

template <class F>
void bits(benchmark::State& state, F f) {
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(in().masks[k], in().bits[k]));
        k = (k + 1) % input_count;
    }
}
void smask(benchmark::State& s) {
    bits(s, [](std::int32_t m, std::int32_t i) { return arith::smask(m, i); });
}
void smask_ref(benchmark::State& s) {
    bits(s, [](std::int32_t m, std::int32_t i) { return smask_ref(m, i); });
}
void clmask(benchmark::State& s) {
    bits(s, [](std::int32_t m, std::int32_t i) { return arith::clmask(m, i); });
}
void clmask_ref(benchmark::State& s) {
    bits(s, [](std::int32_t m, std::int32_t i) { return clmask_ref(m, i); });
}
void chmask(benchmark::State& s) {
    bits(s, [](std::int32_t m, std::int32_t i) { return arith::chmask(m, i); });
}
void chmask_ref(benchmark::State& s) {
    bits(s, [](std::int32_t m, std::int32_t i) { return chmask_ref(m, i); });
}

template <class F>
void doubles(benchmark::State& state, F f) {
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(in().da[k], in().db[k]));
        k = (k + 1) % input_count;
    }
}
// Named after the routine's published name, as the benchmark shows it.
void findMod(benchmark::State& s) {  // NOLINT(readability-identifier-naming)
    doubles(s, [](double a, double b) { return arith::findMod(a, b); });
}
// arith::findMod is itself a call to std::fmod, so a ratio away from 1 here shows the noise of the
// measurement.
void findMod_ref(benchmark::State& s) {  // NOLINT(readability-identifier-naming)
    doubles(s, [](double a, double b) { return std::fmod(a, b); });
}

template <class F>
void points(benchmark::State& state, F f) {
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(in().p[k], in().q[k]));
        k = (k + 1) % input_count;
    }
}
void cordist(benchmark::State& s) {
    points(s, [](auto p, auto q) { return arith::cordist(p, q); });
}
void cordist_ref(benchmark::State& s) {
    points(s, [](auto p, auto q) { return dist_ref(p, q); });
}

// Prints the usual table, then each routine's time over its reference's.
class ratio_reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Aggregates such as means are left out, and a repeated run overwrites the earlier one of
        // its name.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) ns_[r.benchmark_name()] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-10s %12s %12s %8s\n", "routine", "ns/call", "ref ns/call", "ratio");
        // These strings must match the names registered with BENCHMARK below; a pair that does not
        // match is silently left out.
        const std::pair<const char*, const char*> pairs[] = {
            {"modd", "modd_ref"},     {"add", "add_ref"},       {"mul", "mul_ref"},       {"binpow", "binpow_ref"},
            {"powmod", "powmod_ref"}, {"gcd", "gcd_ref"},       {"lcm", "lcm_ref"},       {"findMod", "findMod_ref"},
            {"smask", "smask_ref"},   {"clmask", "clmask_ref"}, {"chmask", "chmask_ref"}, {"cordist", "cordist_ref"},
        };
        for (const auto& [mine, ref] : pairs) {
            // A filter on the command line may have left out either half. The test also keeps
            // operator[] from inserting a zero time to divide by.
            if (!ns_.contains(mine) || !ns_.contains(ref)) continue;
            // Above 1 the routine is slower than its reference: 3 ns against 2 ns prints 1.50x.
            std::printf("%-10s %12.2f %12.2f %7.2fx\n", mine, ns_[mine], ns_[ref], ns_[mine] / ns_[ref]);
        }
    }

private:
    std::map<std::string, double> ns_;
};

}  // namespace

BENCHMARK(modd);
BENCHMARK(modd_ref);
BENCHMARK(add);
BENCHMARK(add_ref);
BENCHMARK(binpow);
BENCHMARK(binpow_ref);
BENCHMARK(powmod);
BENCHMARK(powmod_ref);
BENCHMARK(mul);
BENCHMARK(mul_ref);
BENCHMARK(mul_unreduced);
BENCHMARK(gcd);
BENCHMARK(gcd_ref);
BENCHMARK(lcm);
BENCHMARK(lcm_ref);
BENCHMARK(smask);
BENCHMARK(smask_ref);
BENCHMARK(clmask);
BENCHMARK(clmask_ref);
BENCHMARK(chmask);
BENCHMARK(chmask_ref);
BENCHMARK(findMod);
BENCHMARK(findMod_ref);
BENCHMARK(cordist);
BENCHMARK(cordist_ref);

int main(int argc, char** argv) {
    // Must come first: it takes the library's own flags, such as the filter, out of argv before
    // the run uses them.
    benchmark::Initialize(&argc, argv);
    ratio_reporter reporter;
    // Passing the reporter replaces the default console one; the library calls its ReportRuns as
    // results arrive and Finalize at the end.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
