// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/hold.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>

namespace guessinggame {
namespace {

// Hands out its text a line at a time, as the game's input does, so that what is at hand after
// an answer is the rest of that answer's line.
class line_at_a_time : public std::streambuf {
public:
    explicit line_at_a_time(std::string text) : text_(std::move(text)) {}

protected:
    int_type underflow() override {
        if (next_ == text_.size()) return traits_type::eof();
        const std::size_t feed = text_.find('\n', next_);
        const std::size_t end = feed == std::string::npos ? text_.size() : feed + 1;
        setg(text_.data() + next_, text_.data() + next_, text_.data() + end);
        next_ = end;
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string text_;
    std::size_t next_ = 0;
};

// The prompt shows, and only an Enter typed after it ends the wait: not the rest of the last
// answer's line, however much of it is left, nor nothing at all when that answer took its line
// whole.
TEST(Hold, WaitsForAnEnterAfterTheLastAnswer) {
    const struct {
        std::string input;  // the last answer's line, then what the player types after the prompt
        bool whole_line;    // whether the last answer was read with its line feed
        std::string left;   // what the input still holds afterwards
    } cases[] = {
        {"n\n\nmore\n", false, "more\n"},
        {"n and more\n\nmore\n", false, "more\n"},
        {"n\nthe enter\nmore\n", false, "more\n"},  // any line is an Enter
        {"n\n", false, ""},                         // the input ends: no wait for ever
        {"n\n\nmore\n", true, "more\n"},            // an Enter on its own
        {"n\n\n\n", true, "\n"},
    };
    for (const auto& c : cases) {
        line_at_a_time buf(c.input);
        std::istream in(&buf);
        if (c.whole_line) {
            std::string answer;
            ASSERT_TRUE(std::getline(in, answer));
        } else {
            char answer = 0;
            ASSERT_TRUE(in >> answer);
        }
        std::ostringstream out;
        hold(in, out);
        EXPECT_EQ(out.str(), "\nPress Enter to close this window. ");
        in.clear();
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.left) << c.input << " " << c.whole_line;
    }
}

}  // namespace
}  // namespace guessinggame
