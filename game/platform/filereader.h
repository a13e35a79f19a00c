// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// filereader: a file read from its start to its end in large blocks, never created or changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace guessinggame {

// A file opened for reading only. A path that names a directory fails as one (EISDIR), on
// every platform; the file's bytes are read as they are, with no line ends changed.
class filereader {
public:
    explicit filereader(const std::string& path) noexcept;
    ~filereader();
    filereader(const filereader&) = delete;
    filereader& operator=(const filereader&) = delete;
    filereader(filereader&&) = delete;
    filereader& operator=(filereader&&) = delete;

    // Reads the next bytes into buffer: how many, and 0 at the file's end or once reading has
    // failed. A read that an interruption ends gives way, as the console's do, and fails (EINTR).
    [[nodiscard]] std::size_t read(std::span<char> buffer) noexcept;

    // The errno value that says why the file could not be opened or read; 0 while it can.
    [[nodiscard]] int error() const noexcept { return error_; }

private:
    std::intptr_t file_ = -1;  // a descriptor
    int error_ = 0;
};

}  // namespace guessinggame
