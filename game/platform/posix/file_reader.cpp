// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// A file read on POSIX systems: a descriptor opened read-only, read(2) in blocks.
#include "game/platform/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "game/platform/error.h"
#include "game/platform/interrupt.h"
#include "game/platform/posix/interrupt_waits.h"

namespace guessinggame {

file_reader::file_reader(const std::string& path) noexcept {
    const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error_ = errno_code(errno);
        return;
    }
    // fstat fails only for a descriptor that is not open.
    struct stat st {};
    [[maybe_unused]] const int rc = fstat(fd, &st);
    if (S_ISDIR(st.st_mode)) {
        close(fd);
        error_ = errno_code(EISDIR);
        return;
    }
    fd_ = fd;
}

file_reader::~file_reader() {
    if (fd_ >= 0) close(fd_);
}

std::size_t file_reader::read(std::span<char> buffer) noexcept {
    // A file that could not be opened has its error already.
    if (error_) return 0;
    const ssize_t n = interrupt::retry([&] { return ::read(fd_, buffer.data(), buffer.size()); }, interrupt::pending);
    if (n >= 0) return static_cast<std::size_t>(n);
    error_ = errno_code(errno);
    return 0;
}

}  // namespace guessinggame
