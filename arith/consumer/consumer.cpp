// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// Uses arith as an outside project would, installed or as source; exits non-zero on a wrong result.
#include <arith/arith.h>

#include <cstdio>

// Written for arith 1, as CMakeLists.txt beside this file asks for it.
static_assert(ARITH_VERSION_MAJOR == 1);

int main() {
    static_assert(arith::binpow(2, 10) == 1024);
    const bool ok = arith::mul(arith::binpow(3, arith::MOD - 2), 3) == 1 && arith::gcd(12, 18) == 6 &&
                    arith::cordist({0, 0}, {3, 4}) == 5.0;
    std::puts(ok ? "arith package works" : "arith package gives wrong results");
    return ok ? 0 : 1;
}
