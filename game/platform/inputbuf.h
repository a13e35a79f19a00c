// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// inputbuf: the game's standard input, a line at a time, flushing the console only before it may wait.
#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <streambuf>
#include <system_error>

namespace guessinggame {

// Reads a descriptor a line at a time into a bounded buffer. The console stream is flushed only
// before a read that may wait, so that a player sees each prompt before answering it while a
// scripted game writes in large blocks. The input ends at its end, at the next line once the
// game is interrupted or the console stream has gone bad, and at a read that fails. It may open
// with a UTF-8 byte-order mark, which is dropped; input that opens with a UTF-16 one is
// refused. A Windows console is read as UTF-16 and handed on as UTF-8; every other input as
// its bytes.
class inputbuf : public std::streambuf {
public:
    // interrupted tells whether the game is being interrupted (the game passes
    // interrupt::notice); a wait also ends when the interruption's handler wakes it.
    inputbuf(int fd, std::ostream& console, bool (*interrupted)() noexcept);

    // Why the input ended before its end: the failed read's errno value, or
    // platform_error::utf16_input; no error while it has not.
    [[nodiscard]] std::error_code error() const noexcept { return error_; }

protected:
    int_type underflow() override;

private:
    // Fills the buffer afresh; false when read_some gives nothing.
    bool fill();
    // Looks at how the input opens, the first time it is read: drops a UTF-8 byte-order mark,
    // and refuses UTF-16 (false).
    bool open_text();
    // Reads what comes next into to (room bytes at most), waiting for it as need be: how many
    // bytes came; 0 at the end of input, when interrupted, when the console is lost, or after a
    // read that failed (error_ says why). Each platform's own.
    std::size_t read_some(char* to, std::size_t room);

    int fd_;
    std::ostream& console_;
    bool (*interrupted_)() noexcept;
    std::array<char, 65536> buf_{};
    std::size_t next_ = 0;  // the start of what has not been handed out yet
    std::size_t end_ = 0;   // the end of what was read
    bool opened_ = false;   // whether the opening of the input was looked at
    std::error_code error_;
};

}  // namespace guessinggame
