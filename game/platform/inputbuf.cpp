// SPDX-License-Identifier: MIT
// The game's input, handed out a line at a time, the same on every platform; its reads are
// each platform's own.
#include "game/platform/inputbuf.h"

#include <cstring>
#include <ostream>

namespace guessinggame {

std::streambuf::int_type inputbuf::underflow() {
    // A console that cannot be written any more ends the game as the end of input does.
    if (interrupted_() || console_.bad() || (next_ == end_ && !fill())) {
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
