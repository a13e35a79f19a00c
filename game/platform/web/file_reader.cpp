// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// A file read in the browser: the page's copy of it from the origin's storage, as it was when
// it was opened.
#include "game/platform/file_reader.h"

#include "game/platform/web/host.h"

namespace guessinggame {

file_reader::file_reader(const std::string& path) noexcept {
    const int handle = web::file_open(path.c_str());
    if (handle < 0) {
        error_ = web::storage_code(-handle);
        return;
    }
    fd_ = handle;
}

file_reader::~file_reader() {
    if (fd_ >= 0) web::file_close(fd_);
}

std::size_t file_reader::read(std::span<char> buffer) noexcept {
    // A file that could not be opened has its error already; the page's copy is read in full.
    if (error_) return 0;
    return web::file_read(fd_, buffer.data(), buffer.size());
}

}  // namespace guessinggame
