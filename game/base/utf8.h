// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// utf8: where UTF-8 text may be cut or split without cutting a character in two, and its byte-order mark.
#pragma once

#include <cstddef>
#include <string_view>

namespace guessinggame {

// The byte-order mark that a UTF-8 text may open with, as Notepad writes one.
inline constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";

// How many bytes of text are whole UTF-8 characters: all of it, or less when it ends in the
// first bytes of a character whose other bytes have not come yet. Bytes that are not UTF-8
// count as whole, but for those shaped as lead bytes (C0, C1 and F5 to F7), which are held
// back as lead bytes are.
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
// starts before max is cut: max itself, or less when a multi-byte character straddles it. In
// text that is not UTF-8, when max falls on a continuation byte, the last byte before it that
// is none is taken for the straddling character's lead if it is shaped as one (C0 to FF) and at
// most three bytes back.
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
    return (byte(lead) & 0xC0U) == 0xC0U ? lead : max;  // no lead byte's shape in reach: cut at max
}

// What a lead byte says of the UTF-8 character it starts: its length (0 for a byte that starts
// none), the value bits it holds, and the range of the byte after it, which rules out overlong
// forms, surrogates and values past U+10FFFF.
struct utf8_lead {
    std::size_t length = 0;
    char32_t bits = 0;
    unsigned low = 0x80U;
    unsigned high = 0xBFU;
};
[[nodiscard]] constexpr utf8_lead utf8_lead_of(unsigned lead) noexcept {
    if (lead < 0x80U) return {1, lead, 0, 0};
    if (lead >= 0xC2U && lead <= 0xDFU) return {2, lead & 0x1FU};
    if (lead >= 0xE0U && lead <= 0xEFU)
        return {3, lead & 0x0FU, lead == 0xE0U ? 0xA0U : 0x80U, lead == 0xEDU ? 0x9FU : 0xBFU};
    if (lead >= 0xF0U && lead <= 0xF4U)
        return {4, lead & 0x07U, lead == 0xF0U ? 0x90U : 0x80U, lead == 0xF4U ? 0x8FU : 0xBFU};
    return {};
}

// The length of the well-formed UTF-8 character that text starts with, and its code point; a
// length of 0 when text starts with no such character (a stray continuation byte, a lead byte
// without its continuation, an overlong form, a surrogate, or a value past U+10FFFF).
struct utf8_char {
    std::size_t length = 0;
    char32_t code = 0;
};
[[nodiscard]] constexpr utf8_char utf8_first(std::string_view text) noexcept {
    if (text.empty()) return {};
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const utf8_lead lead = utf8_lead_of(byte(0));
    if (lead.length == 0 || text.size() < lead.length) return {};
    char32_t code = lead.bits;
    for (std::size_t i = 1; i < lead.length; ++i) {
        const unsigned b = byte(i);
        if (b < (i == 1 ? lead.low : 0x80U) || b > (i == 1 ? lead.high : 0xBFU)) return {};
        code = (code << 6U) | (b & 0x3FU);
    }
    return {lead.length, code};
}

}  // namespace guessinggame
