// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// descriptor: a POSIX file descriptor that closes itself, and a pipe of two, for the tests.
#pragma once

#include <unistd.h>

namespace guessinggame {

// Owns one descriptor, or none (-1), and closes it when it goes, so that a failed assertion
// between opening and closing leaks nothing.
class descriptor {
public:
    descriptor() = default;
    explicit descriptor(int fd) noexcept : fd_(fd) {}
    ~descriptor() { reset(); }
    descriptor(descriptor&& other) noexcept : fd_(other.release()) {}
    descriptor& operator=(descriptor&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    descriptor(const descriptor&) = delete;
    descriptor& operator=(const descriptor&) = delete;

    [[nodiscard]] int get() const noexcept { return fd_; }
    [[nodiscard]] bool is_open() const noexcept { return fd_ >= 0; }
    // Gives the descriptor up without closing it.
    [[nodiscard]] int release() noexcept {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes the descriptor held, if any, and holds fd instead.
    void reset(int fd = -1) noexcept {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

// The two ends of a pipe.
struct pipe_ends {
    descriptor read;
    descriptor write;
};

// A new pipe (its ends inherited across exec, as a child's standard streams are); both ends
// closed, with errno set, when the system makes none.
[[nodiscard]] inline pipe_ends make_pipe() noexcept {
    int fds[2] = {-1, -1};
    if (::pipe(fds) != 0) return {};
    return {descriptor(fds[0]), descriptor(fds[1])};
}

}  // namespace guessinggame
