// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// consolebuf: the game's standard output, written in full, waited on, and known lost when it is.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <streambuf>
#include <system_error>

namespace guessinggame {

// Opens each of the standard descriptors 0, 1 and 2 that is closed on the null device (0 for
// reading, 1 and 2 for writing), so that no file the game opens later can take its place.
// Call it before anything else opens a descriptor. It gives the descriptors it found closed:
// bit fd of the result for descriptor fd.
unsigned keep_standard_open() noexcept;

// Buffers the console's text and writes it to a descriptor. A write that fails (the reader
// gone, EIO, a full disk) loses the console: every later write fails too, error() tells why,
// and the stream is told, so it goes bad. Text is handed on once buffer_size bytes are
// buffered, at a flush, or at once when a single write is larger than the buffer.
// - On POSIX systems a descriptor that cannot take more yet (non-blocking, EAGAIN) is waited on,
//   so nothing is lost; and a write that waits on a reader that stalled gives way to an
//   interruption (interrupt::pending): from then on, text that the reader does not take within
//   a moment is dropped, so the game can end.
// - On Windows a console is written as UTF-16 (WriteConsoleW), so that UTF-8 text shows in
//   every script; pipes and files get the bytes as they are, but for each line feed, which
//   goes out as CR LF.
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
    // What the platform keeps of the descriptor it writes: each platform's file defines it.
    struct native;
    struct native_deleter {
        void operator()(native* state) const noexcept;
    };

    // Writes what is buffered; false if it could not all be written.
    bool flush_buffer() noexcept;
    // Writes size bytes from data; false if they could not all be written. Each platform's own.
    bool put(const char* data, std::size_t size) noexcept;

    int fd_;
    std::unique_ptr<native, native_deleter> native_;
    std::error_code error_;
    std::array<char, buffer_size> buf_{};
};

}  // namespace guessinggame
