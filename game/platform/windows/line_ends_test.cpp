// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/platform/windows/line_ends.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace guessinggame {
namespace {

// Each line feed becomes CR LF, and the copy stops where the next character would not fit whole:
// a line feed is never split from its carriage return.
TEST(LineEnds, EachLineFeedBecomesCrLfAsFarAsItFits) {
    const struct {
        const char* what;
        std::string_view text;
        std::size_t room;
        std::string_view made;
        std::size_t taken;
    } cases[] = {
        {"no line feed", "abc", 8, "abc", 3},
        {"line feeds", "a\nb\n", 8, "a\r\nb\r\n", 4},
        {"a carriage return already there", "a\r\n", 8, "a\r\r\n", 3},
        {"room for all but the last line feed's pair", "ab\n", 3, "ab", 2},
        {"room for exactly the pair", "ab\n", 4, "ab\r\n", 3},
        {"no room", "a", 0, "", 0},
        {"no text", "", 4, "", 0},
    };
    for (const auto& c : cases) {
        std::array<char, 8> to{};
        const expansion done = expand_line_ends(c.text, std::span<char>(to.data(), c.room));
        EXPECT_EQ(std::string_view(to.data(), done.made), c.made) << c.what;
        EXPECT_EQ(done.taken, c.taken) << c.what;
    }
}

// The console's text is expanded as UTF-16, the same way.
TEST(LineEnds, WideTextExpandsAlike) {
    std::array<wchar_t, 8> to{};
    const expansion done = expand_line_ends<wchar_t>(L"\u00e9\n", to);
    EXPECT_EQ(std::wstring_view(to.data(), done.made), L"\u00e9\r\n");
    EXPECT_EQ(done.taken, 2U);
}

}  // namespace
}  // namespace guessinggame
