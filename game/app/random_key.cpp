// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/app/random_key.h"

#include <chrono>
#include <exception>
#include <random>

namespace guessinggame {

hash_key random_hash_key() noexcept {
    try {
        std::random_device device;
        const auto word = [&device] { return std::uint64_t{device()} << 32 | device(); };
        return {word(), word()};
    } catch (const std::exception&) {
        // No randomness to be had: the clock is a key that a log written beforehand cannot know.
        const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return {now, siphash({now, ~now}, "key")};
    }
}

}  // namespace guessinggame
