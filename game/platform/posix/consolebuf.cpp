// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The console's output on POSIX systems: write(2), waited on with poll, giving way after an
// interruption.
#include "game/platform/consolebuf.h"

#include <cerrno>

#include "game/platform/error.h"
#include "game/platform/posix/interrupt_waits.h"

namespace guessinggame {

namespace {

// After an interruption a write to the console writes this much at a time, which a terminal or
// pipe that polls writable takes whole, so that a write never waits past the grace.
constexpr std::size_t after_interrupt_chunk = 256;

}  // namespace

consolebuf::consolebuf(int fd) : fd_(fd) { setp(buf_.data(), buf_.data() + buf_.size()); }

std::optional<std::size_t> consolebuf::put(std::string_view text) noexcept {
    if (text.empty()) return 0;
    if (error_ || given_up_) return std::nullopt;
    // A write that takes nothing of the console's text says no more than that it failed.
    const interrupt::written done = interrupt::write_all(fd_, text, after_interrupt_chunk, EIO);
    if (!done.error) return 0;
    if (done.error == platform_error::stalled)
        given_up_ = true;
    else
        error_ = done.error;
    return std::nullopt;
}

}  // namespace guessinggame
