// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The console's output on POSIX systems: write(2), waited on with poll, giving way after an
// interruption.
#include "game/platform/consolebuf.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "game/platform/interrupt.h"
#include "game/platform/posix/wait.h"

namespace guessinggame {

namespace {

// After an interruption a write to the console writes this much at a time, which a terminal or pipe that polls writable
// takes whole.
constexpr std::size_t after_interrupt_chunk = 256;

}  // namespace

unsigned keep_standard_open() noexcept {
    unsigned closed = 0;
    // F_GETFD fails only for a descriptor that is not open (EBADF).
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        closed |= 1U << fd;
        // The lowest free descriptor is fd itself, as those below it are open.
        const int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
    // Where /dev/null cannot be read, standard input is an empty pipe whose writing end is closed
    // at once: it reads as end of input, and holds descriptor 0, the lowest free one, for good.
    int ends[2];
    if (fcntl(0, F_GETFD) == -1 && pipe(ends) == 0) close(ends[1]);
    return closed;
}

consolebuf::consolebuf(int fd) noexcept : fd_(fd) { setp(buf_.data(), buf_.data() + buf_.size()); }

bool consolebuf::put(const char* data, std::size_t size) noexcept {
    while (size > 0) {
        if (error_ != 0 || given_up_) return false;
        std::size_t chunk = size;
        if (interrupt::pending()) {
            // The game is ending: a reader that takes nothing more keeps it waiting no longer.
            if (!interrupt::ready(fd_, POLLOUT, interrupt::grace_ms)) {
                given_up_ = true;
                return false;
            }
            chunk = std::min(size, after_interrupt_chunk);
        }
        // A write that an interruption ended goes round again, to give way or to go on.
        const ssize_t n = interrupt::retry([&] { return write(fd_, data, chunk); }, interrupt::pending);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
        } else if (n < 0 && interrupt::would_block(errno)) {
            interrupt::wait_ready(fd_, POLLOUT, interrupt::pending);
        } else if (n == 0 || errno != EINTR) {
            error_ = n < 0 ? errno : EIO;
        }
    }
    return true;
}

}  // namespace guessinggame
