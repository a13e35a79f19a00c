// SPDX-License-Identifier: MIT
// The game's input on POSIX systems: read(2), waited on with poll beside the wake pipe.
#include "game/platform/inputbuf.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>

#include "game/platform/posix/wait.h"

namespace guessinggame {

inputbuf::inputbuf(int fd, std::ostream& console, bool (*interrupted)() noexcept) noexcept
    : fd_(fd), console_(console), interrupted_(interrupted) {}

bool inputbuf::fill() {
    next_ = end_ = 0;
    if (!interrupt::ready(fd_, POLLIN, 0)) {
        console_.flush();
        if (console_.bad()) return false;
        interrupt::wait_ready(fd_, POLLIN, interrupted_);
    }
    for (;;) {
        if (interrupted_()) return false;
        const ssize_t n = read(fd_, buf_.data(), buf_.size());
        if (n > 0) {
            end_ = static_cast<std::size_t>(n);
            return true;
        }
        if (n == 0 || errno != EINTR) return false;
    }
}

}  // namespace guessinggame
