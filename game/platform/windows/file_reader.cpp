// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// A file read on Windows: the C runtime's descriptor, opened read-only in binary mode, so that
// CR LF and a Ctrl-Z byte reach the reader as they are.
#include "game/platform/file_reader.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "game/platform/error.h"

namespace guessinggame {

file_reader::file_reader(const std::string& path) noexcept {
    // Windows opens no directory as a file, and says only that access is denied.
    struct _stat64 st {};
    if (_stat64(path.c_str(), &st) == 0 && (st.st_mode & _S_IFDIR) != 0) {
        error_ = errno_code(EISDIR);
        return;
    }
    const int fd = _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        error_ = errno_code(errno);
        return;
    }
    fd_ = fd;
}

file_reader::~file_reader() {
    if (fd_ >= 0) _close(fd_);
}

std::size_t file_reader::read(std::span<char> buffer) noexcept {
    if (fd_ < 0 || error_) return 0;
    const auto size = static_cast<unsigned>(std::min<std::size_t>(buffer.size(), INT_MAX));
    const int n = _read(fd_, buffer.data(), size);
    if (n >= 0) return static_cast<std::size_t>(n);
    error_ = errno_code(errno);
    return 0;
}

}  // namespace guessinggame
