// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// colliding_names: names that all hash alike under libstdc++'s std::hash, as a log can plant them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace guessinggame {

// libstdc++'s std::hash of a string on a 64-bit machine: MurmurHash64A's loop, seeded with
// 0xc70f6907, each eight bytes a word, the first byte lowest.
class libstdcxx_hash {
public:
    [[nodiscard]] static std::uint64_t of(std::string_view text) noexcept {
        std::uint64_t hash = seed ^ (text.size() * mul);
        std::size_t at = 0;
        for (; at + 8 <= text.size(); at += 8) hash = (hash ^ mix(word(text.substr(at, 8)))) * mul;
        if (at < text.size()) hash = (hash ^ word(text.substr(at))) * mul;
        return shift_mix(shift_mix(hash) * mul);
    }

    // Names of 16 bytes, each different, whose hash is the same: for any first eight bytes, the
    // last eight that bring the hash to a given value follow from them, as each step of the
    // hash can be undone. Their bytes are printable ASCII or 0xA0 to 0xFF, none of which a
    // name's masking changes.
    [[nodiscard]] static std::vector<std::string> colliding(std::size_t count) {
        std::vector<std::string> names;
        names.reserve(count);
        const std::uint64_t inverse = inverse_of(mul);
        // The hash, after both words, that every name ends with: the first name's.
        const std::uint64_t target = (after_first(word("Collide!")) ^ mix(word("names..."))) * mul;
        for (std::uint64_t n = 0; names.size() < count; ++n) {
            // The first word: n in base 95, as printable ASCII, so that no two are alike.
            std::string first;
            for (std::uint64_t rest = n, i = 0; i < 8; ++i, rest /= 95) first += static_cast<char>(' ' + rest % 95);
            // mix(last) must be this, and mix is undone by its steps in turn, backwards.
            const std::uint64_t mixed = (target * inverse) ^ after_first(word(first));
            const std::uint64_t last = shift_mix(mixed * inverse) * inverse;
            std::string name = first;
            for (int i = 0; i < 8; ++i) name += static_cast<char>((last >> (8 * i)) & 0xFFU);
            const auto shown = [](char c) {
                const auto b = static_cast<unsigned char>(c);
                return (b >= 0x20 && b < 0x7F) || b >= 0xA0;
            };
            if (std::all_of(name.begin(), name.end(), shown)) names.push_back(std::move(name));
        }
        return names;
    }

private:
    static constexpr std::uint64_t mul = (std::uint64_t{0xc6a4a793} << 32) + 0x5bd1e995;
    static constexpr std::uint64_t seed = 0xc70f6907;

    [[nodiscard]] static std::uint64_t word(std::string_view bytes) noexcept {
        std::uint64_t w = 0;
        for (std::size_t i = 0; i < bytes.size() && i < 8; ++i)
            w |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
        return w;
    }
    // Its own inverse: the top 17 bits it mixes in are left as they are.
    [[nodiscard]] static std::uint64_t shift_mix(std::uint64_t v) noexcept { return v ^ (v >> 47); }
    [[nodiscard]] static std::uint64_t mix(std::uint64_t w) noexcept { return shift_mix(w * mul) * mul; }
    // The hash of a 16-byte text after its first word.
    [[nodiscard]] static std::uint64_t after_first(std::uint64_t w) noexcept {
        return ((seed ^ (16 * mul)) ^ mix(w)) * mul;
    }
    // The inverse of an odd number modulo 2^64, by Newton's steps: each doubles the bits right.
    [[nodiscard]] static std::uint64_t inverse_of(std::uint64_t odd) noexcept {
        std::uint64_t x = odd;
        for (int i = 0; i < 5; ++i) x *= 2 - odd * x;
        return x;
    }
};

}  // namespace guessinggame
