// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// eventually: the tests' one wait for what they can observe, with the one limit for all of them.
#pragma once

#include <chrono>
#include <thread>

namespace guessinggame {

// How long a test waits for anything at most: far longer than any load makes an event take, so
// that only a fault reaches it, and far shorter than the five minutes CTest gives a test.
inline constexpr std::chrono::seconds wait_limit{30};

// Whether holds() comes true within wait_limit, asked every millisecond.
template <class Condition>
[[nodiscard]] bool eventually(Condition holds) {
    const auto limit = std::chrono::steady_clock::now() + wait_limit;
    while (!holds()) {
        if (std::chrono::steady_clock::now() >= limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace guessinggame
