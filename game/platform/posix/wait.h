// SPDX-License-Identifier: MIT
// wait: waiting on a descriptor on POSIX systems, woken by an interruption.
#pragma once

namespace guessinggame::interrupt {

// A descriptor that becomes readable once an interruption is caught, for poll beside the
// input; -1 before install.
[[nodiscard]] int wake_fd() noexcept;

// Whether fd is ready for events (POLLIN, POLLOUT) within ms milliseconds (0: now).
[[nodiscard]] bool ready(int fd, short events, int ms) noexcept;

// Waits until fd is ready for events, or an interruption is caught: interrupted says so, and a
// signal that lands just before the wait wakes it through wake_fd.
void wait_ready(int fd, short events, bool (*interrupted)() noexcept) noexcept;

}  // namespace guessinggame::interrupt
