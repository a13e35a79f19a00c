// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// Uses arith as an outside project would, installed or as source; exits non-zero on a wrong result.
#include <arith/arith.h>

#include <cstdio>

// Written for arith 1, as CMakeLists.txt beside this file asks for it.
static_assert(ARITH_VERSION_MAJOR == 1);
#ifdef ARITH_FOUND_VERSION_MAJOR
// Found through the installed CMake package: its header is of the version the package says.
static_assert(ARITH_VERSION_MAJOR == ARITH_FOUND_VERSION_MAJOR && ARITH_VERSION_MINOR == ARITH_FOUND_VERSION_MINOR &&
              ARITH_VERSION_PATCH == ARITH_FOUND_VERSION_PATCH);
#endif

int main() {
    static_assert(arith::binpow(2, 10) == 1024);
    const bool ok = arith::mul(arith::binpow(3, arith::MOD - 2), 3) == 1 && arith::gcd(12, 18) == 6 &&
                    arith::cordist({0, 0}, {3, 4}) == 5.0;
    std::puts(ok ? "arith package works" : "arith package gives wrong results");
    return ok ? 0 : 1;
}
