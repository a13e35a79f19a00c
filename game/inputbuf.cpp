// SPDX-License-Identifier: MIT
#include "inputbuf.h"

#include <cstring>
#include <ostream>

#include "interrupt.h"

#ifdef _WIN32
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

#ifndef _WIN32
// Whether the descriptor can be read without waiting.
bool ready(int fd) noexcept {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

// Waits until the descriptor can be read or an interruption is caught.
void wait_for(int fd) noexcept {
    pollfd p[2] = {{fd, POLLIN, 0}, {interrupt::wake_fd(), POLLIN, 0}};
    const nfds_t count = p[1].fd >= 0 ? 2 : 1;
    while (!interrupt::pending() && poll(p, count, -1) < 0 && errno == EINTR) {
    }
}
#endif

}  // namespace

bool inputbuf::fill() {
    next_ = end_ = 0;
#ifdef _WIN32
    // Windows cannot tell whether a console or pipe read would wait, so it always may.
    console_.flush();
    if (interrupt::pending() || console_.bad()) return false;
    // A read that an interruption cancelled comes back empty or failed.
    const int n = _read(fd_, buf_.data(), static_cast<unsigned>(buf_.size()));
    if (n <= 0 || interrupt::pending()) return false;
    end_ = static_cast<std::size_t>(n);
    return true;
#else
    if (!ready(fd_)) {
        console_.flush();
        if (console_.bad()) return false;
        wait_for(fd_);
    }
    for (;;) {
        if (interrupt::pending()) return false;
        const ssize_t n = read(fd_, buf_.data(), buf_.size());
        if (n > 0) {
            end_ = static_cast<std::size_t>(n);
            return true;
        }
        if (n == 0 || errno != EINTR) return false;
    }
#endif
}

std::streambuf::int_type inputbuf::underflow() {
    // A console that cannot be written any more ends the game as the end of input does.
    if (interrupt::pending() || console_.bad() || (next_ == end_ && !fill())) {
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
