// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// consolebuf: the game's standard output, written in full, waited on, and known lost when it is.
#pragma once

#include <array>
#include <cstddef>
#include <streambuf>

namespace guessinggame {

// Opens each of the standard descriptors 0, 1 and 2 that is closed on the null device (0 for
// reading, 1 and 2 for writing), so that no file the game opens later can take its place.
// Call it before anything else opens a descriptor. It gives the descriptors it found closed:
// bit fd of the result for descriptor fd.
unsigned keep_standard_open() noexcept;

// Buffers the console's text and writes it to a descriptor. A write that fails (the reader
// gone, EIO, a full disk) loses the console: every later write fails too, error() tells why,
// and the stream is told, so it goes bad.
// - On POSIX systems a descriptor that cannot take more yet (non-blocking, EAGAIN) is waited on,
//   so nothing is lost; and a write that waits on a reader that stalled gives way to an
//   interruption (interrupt::pending): from then on, text that the reader does not take within
//   a moment is dropped, so the game can end.
// - On Windows a console is written as UTF-16 (WriteConsoleW), so that UTF-8 text shows in
//   every script; pipes and files get the bytes as they are, but for each line feed, which
//   goes out as CR LF.
class consolebuf : public std::streambuf {
public:
    explicit consolebuf(int fd) noexcept;
    ~consolebuf() override;
    consolebuf(const consolebuf&) = delete;
    consolebuf& operator=(const consolebuf&) = delete;
    consolebuf(consolebuf&&) = delete;
    consolebuf& operator=(consolebuf&&) = delete;

    // The error (an errno value) of the write that lost the console; 0 while it is not lost.
    [[nodiscard]] int error() const noexcept { return error_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    // Writes what is buffered; false if it could not all be written.
    bool flush_buffer() noexcept;
    // Writes size bytes from data; false if they could not all be written.
    bool put(const char* data, std::size_t size) noexcept;
#ifdef _WIN32
    // The same, for a Windows console: UTF-8 is written as UTF-16, split only between
    // characters, and line feeds as CR LF.
    bool put_console(const char* data, std::size_t size) noexcept;

    void* console_ = nullptr;      // the console behind fd, when there is one
    std::array<char, 3> carry_{};  // the first bytes of a character split by the last write
    std::size_t carry_size_ = 0;
#else
    bool given_up_ = false;  // a stalled reader after an interruption
#endif

    int fd_;
    int error_ = 0;
    std::array<char, 8192> buf_{};
};

}  // namespace guessinggame
