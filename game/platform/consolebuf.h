// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// consolebuf: the game's standard output, written in full, waited on, and known lost when it is.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <streambuf>
#include <string_view>
#include <system_error>

namespace guessinggame {

// Buffers the console's text and writes it to a descriptor, whole: a descriptor that cannot take
// more yet is waited on. A write that fails (the reader gone, a full disk) loses the console:
// error() says why, and every later write fails too, as does the stream. After an interruption
// (interrupt::pending) a reader that takes nothing for interrupt::grace_ms is given up for good,
// without an error: the rest is dropped, so that the game can end. A Windows console is written
// as UTF-16, split only between characters; every other output gets the bytes, each line feed
// as CR LF on Windows.
class consolebuf : public std::streambuf {
public:
    explicit consolebuf(int fd);
    ~consolebuf() override;
    consolebuf(const consolebuf&) = delete;
    consolebuf& operator=(const consolebuf&) = delete;
    consolebuf(consolebuf&&) = delete;
    consolebuf& operator=(consolebuf&&) = delete;

    // How much text is buffered before it is written.
    static constexpr std::size_t buffer_size = 8192;

    // Why the console was lost (an errno value); no error while it is not.
    [[nodiscard]] std::error_code error() const noexcept { return error_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    // Writes what is buffered; false if it could not all be written.
    bool flush_buffer() noexcept;
    // xsputn for text that does not fit what is left of the buffer.
    std::streamsize overfill(const char* s, std::streamsize n) noexcept;
    // Writes text, but for the first bytes of a character that its end cuts short, which a
    // platform that writes characters may leave for the next write: how many it left; none
    // once the console is lost or its reader given up. Each platform's own.
    [[nodiscard]] std::optional<std::size_t> put(std::string_view text) noexcept;

    int fd_;
    std::error_code error_;
    bool given_up_ = false;  // on a reader that stalled after an interruption
    std::array<char, buffer_size> buf_{};
};

}  // namespace guessinggame
