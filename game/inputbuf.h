// SPDX-License-Identifier: MIT
// inputbuf: the game's standard input, handed out a line at a time, flushing the console only
// before it waits.
#pragma once

#include <array>
#include <iosfwd>
#include <streambuf>

// Reads a descriptor into a bounded buffer. The console stream is flushed only when nothing
// is left to read without waiting, so a player always sees the prompt they answer while a
// scripted game writes its text in large blocks. Lines are handed out one at a time, so that
// an interruption (interrupt::pending), or a console that can no longer be written (the
// console stream gone bad), ends the input at the next line at the latest: from then on the
// buffer reports end of input.
class inputbuf : public std::streambuf {
public:
    inputbuf(int fd, std::ostream& console) noexcept : fd_(fd), console_(console) {}

protected:
    int_type underflow() override;

private:
    // Fills the buffer from the descriptor; false at end of input, on an error or interrupted.
    bool fill();

    int fd_;
    std::ostream& console_;
    std::array<char, 65536> buf_{};
    std::size_t next_ = 0;  // the start of what has not been handed out yet
    std::size_t end_ = 0;   // the end of what was read
};
