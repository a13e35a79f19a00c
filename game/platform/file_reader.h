// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// file_reader: a file read from its start to its end in large blocks, never created or changed.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <system_error>

namespace guessinggame {

// A file opened for reading only, its bytes read as they are. A path that names a directory
// fails as one (EISDIR), on every platform.
class file_reader {
public:
    explicit file_reader(const std::string& path) noexcept;
    ~file_reader();
    file_reader(const file_reader&) = delete;
    file_reader& operator=(const file_reader&) = delete;
    file_reader(file_reader&&) = delete;
    file_reader& operator=(file_reader&&) = delete;

    // Reads the next bytes into buffer: how many, and 0 at the file's end or once reading has
    // failed. A read that an interruption ends gives way, as the console's do, and fails (EINTR).
    [[nodiscard]] std::size_t read(std::span<char> buffer) noexcept;

    // Why the file could not be opened or read (an errno value); no error while it can.
    [[nodiscard]] std::error_code error() const noexcept { return error_; }

private:
    // The file's descriptor, the C runtime's on Windows, the page's handle of it in the browser;
    // -1 when not open.
    int fd_ = -1;
    std::error_code error_;
};

}  // namespace guessinggame
