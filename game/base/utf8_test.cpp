// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/base/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace guessinggame {
namespace {

// Text cut anywhere is held back only by the start of a character that the cut split.
TEST(Utf8, WholeHoldsBackOnlyASplitCharacter) {
    const struct {
        std::string text;
        std::size_t whole;
    } cases[] = {
        {"", 0},
        {"a", 1},
        {"\x80", 1},  // a lone continuation byte
        {"\xBF", 1},
        {"\xC3", 0},  // each kind of lead byte, alone
        {"\xE5", 0},
        {"\xF0", 0},
        {"\xF1", 0},  // every lead of four bytes, the ones past U+10FFFF too
        {"\xF3", 0},
        {"\xF7", 0},
        {"\xF8", 1},  // no lead byte at all
        {"\xFF", 1},
        {"ab", 2},
        {"a\xC3", 1},
        {"a\xE5", 1},
        {"a\xF0", 1},
        {"\xC3\xA9", 2},
        {"\xE5\x90", 0},
        {"\xF0\x9F", 0},
        {"\xC3z", 2},
        {"\x80\x80", 2},
        {"abc", 3},
        {"ab\xC3", 2},  // the first byte of two
        {"ab\xC3\xA9", 4},
        {"\xE5\x90", 0},  // two of three
        {"\xE5\x90\x8D", 3},
        {"x\xF0\x9F\x98", 1},  // three of four
        {"x\xF0\x9F\x98\x80", 5},
        {"\x80\x80\x80\x80", 4},  // no lead byte: not UTF-8, passed on
        {"a\xC3z", 3},            // a broken character is not held for ever
        {"\xC3\xA9\xA9", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8_whole(c.text), c.whole) << testing::PrintToString(c.text);
    // What comes before the text in memory is no part of it: here, the lead byte of a character
    // cut short, whose continuation bytes the text starts with.
    const std::string split = "\xF0\x9F\x98";
    for (std::size_t from = 1; from < split.size(); ++from) {
        const std::string_view rest = std::string_view(split).substr(from);
        EXPECT_EQ(utf8_whole(rest), rest.size()) << from;
    }
}

// A cut keeps at most max bytes and never ends inside a character that starts before max: the
// edges are a text of exactly max bytes, one byte more, and a character that ends or starts
// exactly at max.
TEST(Utf8, CutKeepsWholeCharactersUpToTheLimit) {
    const struct {
        std::string text;
        std::size_t max;
        std::size_t kept;
    } cases[] = {
        {"", 0, 0},
        {"abc", 3, 3},            // exactly max
        {"abcd", 3, 3},           // one more
        {"ab\xC3\xA9", 4, 4},     // a character that ends the text at max
        {"ab\xC3\xA9x", 4, 4},    // a character that ends at max
        {"abc\xC3\xA9", 3, 3},    // a character that starts at max
        {"ab\xC3\xA9", 3, 2},     // one that straddles max
        {"\xC3\xA9", 1, 0},       // nothing is kept
        {"a\xE2\x82\xAC", 2, 1},  // three bytes, cut after one or two of them
        {"a\xE2\x82\xAC", 3, 1},
        {"a\xE2\x82\xAC", 4, 4},
        {"a\xF0\x9F\x98\x80", 2, 1},  // four bytes, cut after one, two or three
        {"a\xF0\x9F\x98\x80", 3, 1},
        {"a\xF0\x9F\x98\x80", 4, 1},
        {"a\xF0\x9F\x98\x80z", 5, 5},
        {"\x80\x80\x80", 1, 1},          // no lead byte: not UTF-8, cut at max
        {"\xC3\x80\x80\x80\x80", 4, 4},  // a lead byte too far back to be this character's
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8_cut(c.text, c.max), c.kept) << testing::PrintToString(c.text) << " at " << c.max;
    }
    // What follows the text in memory is no part of it: here, a character's second byte.
    const std::string longer = "a\xC3\xA9";
    EXPECT_EQ(utf8_cut(std::string_view(longer).substr(0, 2), 2), 2U);
}

// The first character of a text, when it is a well-formed UTF-8 character: its length and code
// point; at each edge of each length, and for each way a text can fail to start with one.
TEST(Utf8, FirstDecodesOnlyAWellFormedCharacter) {
    const struct {
        std::string text;
        std::size_t length;  // 0: no character
        char32_t code;
    } cases[] = {
        {"", 0, 0},
        {std::string(1, '\0'), 1, 0},
        {"A", 1, 0x41},
        {"\x7F", 1, 0x7F},
        {"Az", 1, 0x41},  // only the first
        {"\xC2\x80", 2, 0x80},
        {"\xC3\xA9x", 2, 0xE9},
        {"\xDF\xBF", 2, 0x7FF},
        {"\xE0\xA0\x80", 3, 0x800},
        {"\xE2\x82\xAC", 3, 0x20AC},
        {"\xED\x9F\xBF", 3, 0xD7FF},  // just below the surrogates
        {"\xEE\x80\x80", 3, 0xE000},  // just above them
        {"\xEF\xBF\xBF", 3, 0xFFFF},
        {"\xF0\x90\x80\x80", 4, 0x10000},
        {"\xF1\x80\x80\x80", 4, 0x40000},
        {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
        // Overlong forms.
        {"\xC0\x80", 0, 0},
        {"\xC1\xBF", 0, 0},
        {"\xE0\x80\x80", 0, 0},
        {"\xE0\x9F\xBF", 0, 0},
        {"\xF0\x80\x80\x80", 0, 0},
        {"\xF0\x8F\xBF\xBF", 0, 0},
        // Surrogates.
        {"\xED\xA0\x80", 0, 0},
        {"\xED\xBF\xBF", 0, 0},
        // Past U+10FFFF.
        {"\xF4\x90\x80\x80", 0, 0},
        {"\xF5\x80\x80\x80", 0, 0},
        {"\xF7\xBF\xBF\xBF", 0, 0},
        {"\xF8\x88\x80\x80\x80", 0, 0},
        {"\xFE", 0, 0},
        {"\xFF", 0, 0},
        // Lone continuation bytes.
        {"\x80", 0, 0},
        {"\xBF\x80", 0, 0},
        // Characters cut short.
        {"\xC2", 0, 0},
        {"\xE2", 0, 0},
        {"\xE2\x82", 0, 0},
        {"\xF0\x9F\x98", 0, 0},
        // A byte that is no continuation where one must be, in each place.
        {"\xC2\x41", 0, 0},
        {"\xC2\xC0", 0, 0},
        {"\xE2\x28\xA1", 0, 0},
        {"\xE2\x82\x28", 0, 0},
        {"\xE2\x82\xC0", 0, 0},
        {"\xE2\xC0\x80", 0, 0},  // one past the highest second byte, after each kind of lead
        {"\xEF\xC0\x80", 0, 0},
        {"\xF0\xC0\x80\x80", 0, 0},
        {"\xF3\xC0\x80\x80", 0, 0},
        {"\xF0\x9F\x41\x80", 0, 0},
        {"\xF0\x9F\x98\x41", 0, 0},
        {"\xF0\x9F\x98\xC0", 0, 0},
    };
    for (const auto& c : cases) {
        const utf8_char got = utf8_first(c.text);
        EXPECT_EQ(got.length, c.length) << testing::PrintToString(c.text);
        EXPECT_EQ(static_cast<std::uint32_t>(got.code), static_cast<std::uint32_t>(c.code))
            << testing::PrintToString(c.text);
    }
    // A character cut short by the end of the text, however its bytes go on in memory.
    const std::string euro = "\xE2\x82\xAC";
    for (std::size_t size = 0; size < euro.size(); ++size)
        EXPECT_EQ(utf8_first(std::string_view(euro).substr(0, size)).length, 0U) << size;
}

}  // namespace
}  // namespace guessinggame
