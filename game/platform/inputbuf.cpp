// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The game's input, handed out a line at a time, the same on every platform; its reads are
// each platform's own.
#include "game/platform/inputbuf.h"

#include <cstring>
#include <ostream>
#include <string_view>

#include "game/base/utf8.h"
#include "game/platform/error.h"

namespace guessinggame {

namespace {

constexpr std::string_view utf16_marks[] = {"\xFF\xFE", "\xFE\xFF"};

}  // namespace

bool inputbuf::fill() {
    next_ = 0;
    end_ = read_some(buf_.data(), buf_.size());
    return end_ > 0;
}

bool inputbuf::open_text() {
    opened_ = true;
    const auto read = [&] { return std::string_view(buf_.data() + next_, end_ - next_); };
    const auto starts_a = [&](std::string_view mark) {
        return read().size() < mark.size() && mark.starts_with(read());
    };
    // A mark split across reads is made whole first.
    while (starts_a(utf8_byte_order_mark) || starts_a(utf16_marks[0]) || starts_a(utf16_marks[1])) {
        const std::size_t more = read_some(buf_.data() + end_, buf_.size() - end_);
        if (more == 0) break;
        end_ += more;
    }
    for (const std::string_view mark : utf16_marks) {
        if (read().starts_with(mark)) {
            error_ = platform_error::utf16_input;
            return false;
        }
    }
    if (read().starts_with(utf8_byte_order_mark)) next_ += utf8_byte_order_mark.size();
    return next_ < end_ || fill();
}

std::streambuf::int_type inputbuf::underflow() {
    // A console that cannot be written any more ends the game as the end of input does.
    if (interrupted_() || console_.bad() || error_ || (next_ == end_ && !fill()) || (!opened_ && !open_text())) {
        setg(nullptr, nullptr, nullptr);
        return traits_type::eof();
    }
    char* const first = buf_.data() + next_;
    char* const last = buf_.data() + end_;
    char* const feed = static_cast<char*>(std::memchr(first, '\n', end_ - next_));
    char* const line_end = feed != nullptr ? feed + 1 : last;
    setg(first, first, line_end);
    next_ = static_cast<std::size_t>(line_end - buf_.data());
    return traits_type::to_int_type(*first);
}

}  // namespace guessinggame
