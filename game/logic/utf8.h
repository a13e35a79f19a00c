// SPDX-License-Identifier: MIT
// utf8: where UTF-8 text may be cut or split without cutting a character in two.
#pragma once

#include <cstddef>
#include <string_view>

namespace guessinggame {

// How many bytes of text are whole UTF-8 characters: all of it, or less when it ends in the
// first bytes of a character whose other bytes have not come yet. Bytes that are not UTF-8
// count as whole.
[[nodiscard]] constexpr std::size_t utf8_whole(std::string_view text) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const std::size_t at = text.size() - back;
        const unsigned b = byte(at);
        if ((b & 0xC0U) == 0x80U) continue;  // a continuation byte: the lead is further back
        const std::size_t length = (b & 0xE0U) == 0xC0U ? 2 : (b & 0xF0U) == 0xE0U ? 3 : (b & 0xF8U) == 0xF0U ? 4 : 1;
        return length > back ? at : text.size();
    }
    return text.size();
}

// How many bytes of text to keep so that at most max are kept and no UTF-8 character that
// starts before max is cut: max itself, or less when a multi-byte character straddles it.
[[nodiscard]] constexpr std::size_t utf8_cut(std::string_view text, std::size_t max) noexcept {
    if (text.size() <= max) return text.size();
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if ((byte(max) & 0xC0U) != 0x80U) return max;  // the first byte dropped starts a character
    // Back to the lead byte of the character that straddles max: at most three bytes back.
    std::size_t lead = max;
    while (lead > 0 && max - lead < 3) {
        --lead;
        if ((byte(lead) & 0xC0U) != 0x80U) break;
    }
    return (byte(lead) & 0xC0U) == 0xC0U ? lead : max;  // text that is not UTF-8 is cut at max
}

}  // namespace guessinggame
