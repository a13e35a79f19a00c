// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/utf8_display.h"

#include <gtest/gtest.h>

#include <string>

#include "game/testing/named_rows.h"

namespace guessinggame {
namespace {

// The rows are shown by name: gtest finds PrintTo here by argument-dependent lookup, unseen by tidy.
using guessinggame::PrintTo;  // NOLINT(misc-unused-using-decls)

// One row of the table below. gtest takes only letters, digits and underscores in a parameterized
// test's name suffix, and no duplicates, so a new row's name must keep to both.
struct char_case {
    const char* name;
    // A char32_t holds a code point past U+FFFF, such as U+1F600, in one value.
    char32_t c;
    int columns;
};

class CharColumns : public testing::TestWithParam<char_case> {};

TEST_P(CharColumns, AsATerminalShowsIt) { EXPECT_EQ(char_columns(GetParam().c), GetParam().columns); }

// Several rows sit on either side of a rule: U+1100 takes 2 columns and U+1161 none, so the two
// joined in one syllable still take 2.
const char_case chars[] = {
    {"Ascii", U'A', 1},
    {"LatinWithAnAccent", U'\u00EB', 1},
    {"SoftHyphen", U'\u00AD', 1},
    {"CombiningAcute", U'\u0301', 0},
    {"CombiningMarkOfDevanagari", U'\u093C', 0},
    {"EnclosingCircle", U'\u20DD', 0},
    {"ZeroWidthJoiner", U'\u200D', 0},
    {"ZeroWidthSpace", U'\u200B', 0},
    {"ByteOrderMark", U'\uFEFF', 0},
    {"HangulVowelThatJoins", U'\u1161', 0},
    {"HangulLeadingConsonant", U'\u1100', 2},
    {"HangulSyllable", U'\uAC00', 2},
    {"CjkIdeograph", U'\u65E5', 2},
    {"CjkUnassignedInItsBlock", U'\u9FFF', 2},
    {"IdeographicSpace", U'\u3000', 2},
    {"Hiragana", U'\u3042', 2},
    {"FullwidthLetter", U'\uFF21', 2},
    {"HalfwidthKatakana", U'\uFF71', 1},
    {"Emoji", U'\U0001F600', 2},
    {"IdeographOfPlaneTwo", U'\U00020000', 2},
    {"Greek", U'\u03A9', 1},
    {"Hebrew", U'\u05D0', 1},
    {"BoxDrawing", U'\u2500', 1},
    {"LastCodePoint", U'\U0010FFFF', 1},
};

INSTANTIATE_TEST_SUITE_P(Utf8Display, CharColumns, testing::ValuesIn(chars), by_row_name{});

TEST(Utf8Display, TextColumns) {
    EXPECT_EQ(text_columns(""), 0U);
    EXPECT_EQ(text_columns("Guest"), 5U);
    // Four bytes but three columns: the two bytes C3 AB count once.
    EXPECT_EQ(text_columns("Zo\xc3\xab"), 3U);                 // Zoë
    EXPECT_EQ(text_columns("\xe6\x97\xa5\xe6\x9c\xac"), 4U);   // 日本
    EXPECT_EQ(text_columns("e\xcc\x81\xcc\x81\xcc\x81"), 1U);  // e and three acutes
    // The literal is split because a hex escape runs on through every hex digit, so the a would
    // join \xc4. FF, C4, E6 and 97 count 1 each, and the a makes 5.
    EXPECT_EQ(text_columns("\xff\xc4"
                           "a\xe6\x97"),
              5U);                                     // four bytes of no character
    EXPECT_EQ(text_columns("\xf0\x9f\x98\x80!"), 3U);  // an emoji
}

// A cut falls between characters, and the marks of a character kept stay with it.
TEST(Utf8Display, CutsBetweenCharacters) {
    const std::string wide = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e";  // 日本語: 6 columns
    EXPECT_EQ(bytes_within_columns(wide, 6), 9U);
    // Two characters take 4 columns and the third would make 6, so one column stays unused and 6
    // bytes are kept.
    EXPECT_EQ(bytes_within_columns(wide, 5), 6U);
    EXPECT_EQ(bytes_within_columns(wide, 4), 6U);
    EXPECT_EQ(bytes_within_columns(wide, 1), 0U);
    EXPECT_EQ(bytes_within_columns("abc", 0), 0U);
    EXPECT_EQ(bytes_within_columns("abc", 5), 3U);
    const std::string marked =
        "ae\xcc\x81\xcc\x81"
        "b";  // a, e with two acutes, b
    // One byte for a, then e with its two acutes of two bytes each: 1 + 1 + 4 = 6.
    EXPECT_EQ(bytes_within_columns(marked, 2), 6U);
    EXPECT_EQ(bytes_within_columns(marked, 1), 1U);
    // Each stray byte fills a column, so a and the first FF use up both.
    EXPECT_EQ(bytes_within_columns("a\xff\xff"
                                   "b",
                                   2),
              2U);
}

TEST(Utf8Display, BidiControls) {
    // Every code point that is_bidi_control accepts, twelve in all.
    for (const char32_t c : {U'\u061C', U'\u200E', U'\u200F', U'\u202A', U'\u202B', U'\u202C', U'\u202D', U'\u202E',
                             U'\u2066', U'\u2067', U'\u2068', U'\u2069'})
        EXPECT_TRUE(is_bidi_control(c)) << static_cast<unsigned>(c);
    // Mostly the code points just outside each range, which catch a bound that is off by one.
    for (const char32_t c : {U'\u061B', U'\u200D', U'\u2029', U'\u202F', U'\u2065', U'\u206A', U'A'})
        EXPECT_FALSE(is_bidi_control(c)) << static_cast<unsigned>(c);
}

}  // namespace
}  // namespace guessinggame
