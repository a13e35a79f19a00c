// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// keyed_hash: SipHash-2-4, a hash of text under a key drawn for each run, that no text can be made to collide in.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace guessinggame {

// SipHash's 128-bit key, as two words: the key's first eight bytes read as a little-endian
// number, and its last eight.
struct hash_key {
    std::uint64_t k0 = 0;
    std::uint64_t k1 = 0;
};

// SipHash-2-4 of text under key (Aumasson and Bernstein, 2012): without the key, texts that
// collide cannot be found faster than by chance, so a table keyed by it takes any names at the
// same cost.
[[nodiscard]] constexpr std::uint64_t siphash(hash_key key, std::string_view text) noexcept {
    std::uint64_t v0 = key.k0 ^ 0x736f6d6570736575U;
    std::uint64_t v1 = key.k1 ^ 0x646f72616e646f6dU;
    std::uint64_t v2 = key.k0 ^ 0x6c7967656e657261U;
    std::uint64_t v3 = key.k1 ^ 0x7465646279746573U;
    const auto round = [&] {
        v0 += v1;
        v1 = std::rotl(v1, 13) ^ v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16) ^ v2;
        v0 += v3;
        v3 = std::rotl(v3, 21) ^ v0;
        v2 += v1;
        v1 = std::rotl(v1, 17) ^ v2;
        v2 = std::rotl(v2, 32);
    };
    const auto compress = [&](std::uint64_t m) {
        v3 ^= m;
        round();
        round();
        v0 ^= m;
    };
    // Each eight bytes a word, the first byte lowest; the last word holds the bytes left over
    // and, in its top byte, the text's length.
    std::uint64_t word = 0;
    std::size_t at = 0;
    for (; at < text.size(); ++at) {
        word |= std::uint64_t{static_cast<unsigned char>(text[at])} << (8 * (at % 8));
        if (at % 8 == 7) {
            compress(word);
            word = 0;
        }
    }
    compress(word | std::uint64_t{text.size()} << 56);
    v2 ^= 0xff;
    for (int i = 0; i < 4; ++i) round();
    return v0 ^ v1 ^ v2 ^ v3;
}

}  // namespace guessinggame
