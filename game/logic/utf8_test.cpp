// SPDX-License-Identifier: MIT
#include "game/logic/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace guessinggame {
namespace {

// Text cut anywhere is held back only by the start of a character that the cut split.
TEST(Utf8, WholeHoldsBackOnlyASplitCharacter) {
    const struct {
        std::string text;
        std::size_t whole;
    } cases[] = {
        {"", 0},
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
}

}  // namespace
}  // namespace guessinggame
