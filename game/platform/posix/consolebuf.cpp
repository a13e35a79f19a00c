// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The console's output on POSIX systems: write(2), waited on with poll, giving way after an
// interruption.
#include "game/platform/consolebuf.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "game/platform/error.h"
#include "game/platform/posix/interrupt_waits.h"

namespace guessinggame {

namespace {

// After an interruption a write to the console writes this much at a time, which a terminal or
// pipe that polls writable takes whole.
constexpr std::size_t after_interrupt_chunk = 256;

}  // namespace

struct consolebuf::native {
    bool given_up = false;  // a stalled reader after an interruption
};

void consolebuf::native_deleter::operator()(native* state) const noexcept { delete state; }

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
    int ends[2] = {-1, -1};
    if (fcntl(0, F_GETFD) == -1 && pipe(ends) == 0) close(ends[1]);
    return closed;
}

consolebuf::consolebuf(int fd) : fd_(fd), native_(new native) { setp(buf_.data(), buf_.data() + buf_.size()); }

bool consolebuf::put(const char* data, std::size_t size) noexcept {
    if (size == 0) return true;
    if (error_ || native_->given_up) return false;
    // A write that takes nothing of the console's text says no more than that it failed.
    const interrupt::written done = interrupt::write_all(fd_, {data, size}, after_interrupt_chunk, EIO);
    if (done.error == platform_error::stalled)
        native_->given_up = true;
    else
        error_ = done.error;
    return !done.error;
}

}  // namespace guessinggame
