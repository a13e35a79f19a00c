// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/app/random_key.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace guessinggame {
namespace {

// Each run's key is another: ten drawn, ten different in each of their words. A key that a log
// written beforehand could know (a constant, a word left zero) fails.
TEST(RandomKey, DrawnAfreshForEachCall) {
    std::set<std::uint64_t> first_words;
    std::set<std::uint64_t> second_words;
    for (int i = 0; i < 10; ++i) {
        const hash_key key = random_hash_key();
        first_words.insert(key.k0);
        second_words.insert(key.k1);
    }
    EXPECT_EQ(first_words.size(), 10U);
    EXPECT_EQ(second_words.size(), 10U);
}

}  // namespace
}  // namespace guessinggame
