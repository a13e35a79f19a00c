// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// interrupt_waits: the POSIX waits and writes that an interruption cuts short.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string_view>
#include <system_error>

#include "game/platform/error.h"
#include "game/platform/interrupt.h"  // pending, grace_ms

namespace guessinggame::interrupt {

// A call that a signal interrupted (read, write, poll: -1 with EINTR) is made again,
// unless give_way says to stop, as interrupt::pending does once the game is ending; then that
// EINTR is its result. Any other result is returned as it is.
template <class Call>
[[nodiscard]] auto retry(Call call, bool (*give_way)() noexcept) noexcept(noexcept(call())) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR || give_way()) return result;
    }
}

// Whether an errno value says that a non-blocking descriptor cannot take or give more yet:
// EAGAIN, or EWOULDBLOCK on a system that tells the two apart.
[[nodiscard]] constexpr bool would_block(int error) noexcept {
#if EAGAIN == EWOULDBLOCK
    return error == EAGAIN;
#else
    return error == EAGAIN || error == EWOULDBLOCK;
#endif
}

// A descriptor that becomes readable once an interruption is caught, for poll beside the
// descriptor that a wait is on; -1 before install.
[[nodiscard]] int wake_fd() noexcept;

// Whether fd is ready for events (POLLIN, POLLOUT) within ms milliseconds (0: now).
[[nodiscard]] bool ready(int fd, short events, int ms) noexcept;

// Waits until fd is ready for events, or an interruption is caught: interrupted says so, and a
// signal that lands just before the wait wakes it through wake_fd.
void wait_ready(int fd, short events, bool (*interrupted)() noexcept) noexcept;

// How much of its text write_all wrote, and why it stopped short of the rest: no error when it
// wrote it all.
struct written {
    std::size_t size = 0;
    std::error_code error;
};

// Writes all of text to fd. A descriptor that cannot take more yet (non-blocking) is waited
// on, and a write that a signal cut short goes round again, to give way or to go on. Once an
// interruption is pending it gives way: a reader that takes nothing more within grace_ms fails
// it (platform_error::stalled), and it writes at most chunk bytes at a time. A write that
// fails ends it with its error, and one that takes nothing with the errno value took_nothing.
// Inline, as every record of the log and every block of the console goes this way.
[[nodiscard]] inline written write_all(int fd, std::string_view text, std::size_t chunk, int took_nothing) noexcept {
    written done;
    while (done.size < text.size()) {
        std::size_t size = text.size() - done.size;
        if (pending()) {
            // The game is ending: a reader that takes nothing more keeps it waiting no longer.
            if (!ready(fd, POLLOUT, grace_ms)) {
                done.error = platform_error::stalled;
                return done;
            }
            size = std::min(size, chunk);
        }
        const ssize_t n = retry([&] { return write(fd, text.data() + done.size, size); }, pending);
        if (n > 0) {
            done.size += static_cast<std::size_t>(n);
        } else if (n < 0 && would_block(errno)) {
            wait_ready(fd, POLLOUT, pending);
        } else if (n == 0 || errno != EINTR) {
            done.error = errno_code(n < 0 ? errno : took_nothing);
            return done;
        }
    }
    return done;
}

}  // namespace guessinggame::interrupt
