// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The game's input on POSIX systems: read(2), waited on with poll beside the wake pipe.
#include "game/platform/inputbuf.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>

#include "game/platform/error.h"
#include "game/platform/posix/interrupt_waits.h"

namespace guessinggame {

inputbuf::inputbuf(int fd, std::ostream& console, bool (*interrupted)() noexcept)
    : fd_(fd), console_(console), interrupted_(interrupted) {}

std::size_t inputbuf::read_some(char* to, std::size_t room) {
    for (;;) {
        if (interrupted_()) return 0;
        if (!interrupt::ready(fd_, POLLIN, 0)) {
            // The player answers what they see: the console goes out before the wait.
            console_.flush();
            if (console_.bad()) return 0;
            interrupt::wait_ready(fd_, POLLIN, interrupted_);
            if (interrupted_()) return 0;
        }
        const ssize_t n = interrupt::retry([&] { return read(fd_, to, room); }, interrupted_);
        if (n >= 0) return static_cast<std::size_t>(n);
        // Nothing yet on a non-blocking input, or a signal: look again, and wait.
        if (interrupt::would_block(errno) || errno == EINTR) continue;
        error_ = errno_code(errno);
        return 0;
    }
}

}  // namespace guessinggame
