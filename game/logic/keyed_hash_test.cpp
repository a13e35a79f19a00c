// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/keyed_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace guessinggame {
namespace {

// The key 00 01 .. 0f, as the words SipHash reads it in.
constexpr hash_key paper_key{0x0706050403020100U, 0x0f0e0d0c0b0a0908U};

// The bytes 00 01 .. n-1.
std::string counting(std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += static_cast<char>(i);
    return text;
}

// SipHash-2-4 as its authors give it: the paper's own example (15 bytes), and the first words
// of the reference implementation's table of outputs for the texts 00 01 .. n-1, which cover
// each length of the last word.
TEST(KeyedHash, IsSipHash24) {
    EXPECT_EQ(siphash(paper_key, counting(15)), 0xa129ca6149be45e5U);
    static_assert(siphash(paper_key, "") == 0x726fdb47dd0e0e31U);
    EXPECT_EQ(siphash(paper_key, counting(1)), 0x74f839c593dc67fdU);
    EXPECT_EQ(siphash(paper_key, counting(7)), 0xab0200f58b01d137U);
    EXPECT_EQ(siphash(paper_key, counting(8)), 0x93f5f5799a932462U);
    EXPECT_EQ(siphash(paper_key, counting(63)), 0x958a324ceb064572U);
}

// The key decides: under another key the same names hash otherwise, and under one key alike.
TEST(KeyedHash, DependsOnTheKey) {
    constexpr hash_key a{0x243f6a8885a308d3U, 0x13198a2e03707344U};
    constexpr hash_key b{0x243f6a8885a308d3U, 0x13198a2e03707345U};
    int differ = 0;
    for (int i = 0; i < 100; ++i) {
        const std::string name = "Player" + std::to_string(i);
        EXPECT_EQ(siphash(a, name), siphash(a, name));
        if (siphash(a, name) != siphash(b, name)) ++differ;
    }
    EXPECT_EQ(differ, 100);
}

}  // namespace
}  // namespace guessinggame
