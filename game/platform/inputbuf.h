// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// inputbuf: the game's standard input, a line at a time, flushing the console only before it may wait.
#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <streambuf>
#include <system_error>

namespace guessinggame {

// Reads a descriptor into a bounded buffer. The console stream is flushed only before a read
// of the descriptor that may wait: on POSIX systems once nothing is left to read without
// waiting, on Windows, which cannot tell, before every read. So a player always sees the prompt
// they answer, while a scripted game writes its text in large blocks. Lines are handed out one
// at a time, so that an interruption (the check its caller gives), or a console that can no
// longer be written (the console stream gone bad), ends the input at the next line at the
// latest: from then on the buffer reports end of input.
// The input may open with a UTF-8 byte-order mark, as Notepad writes one: it is dropped. Input
// that opens with a UTF-16 one is refused whole, as its answers cannot be read; a read that
// fails ends the input too. failure() then says why.
// On POSIX systems a descriptor that has nothing yet (non-blocking, EAGAIN) is waited on. A
// Windows console is read as UTF-16 (ReadConsoleW) and handed on as UTF-8; pipes and files are
// read as bytes, a 0x1A among them.
class inputbuf : public std::streambuf {
public:
    // interrupted tells whether the game is being interrupted (the game passes
    // interrupt::notice); a wait also ends when the interruption's handler wakes it.
    inputbuf(int fd, std::ostream& console, bool (*interrupted)() noexcept);

    // Why the input ended before its end: the failed read's errno value, or
    // platform_error::utf16_input; no error while it has not.
    [[nodiscard]] std::error_code failure() const noexcept { return failure_; }

protected:
    int_type underflow() override;

private:
    // What the platform keeps of the descriptor it reads: each platform's file defines it.
    struct native;
    struct native_deleter {
        void operator()(native* state) const noexcept;
    };

    // Fills the buffer afresh; false when read_some gives nothing (see there).
    bool fill();
    // Looks at how the input opens, the first time it is read: drops a UTF-8 byte-order mark,
    // and refuses UTF-16 (false).
    bool open_text();
    // Reads what comes next into to (room bytes at most), waiting for it as need be: how many
    // bytes came; 0 at the end of input, when interrupted, when the console is lost, or after a
    // read that failed (failure_ says why). Each platform's own.
    std::size_t read_some(char* to, std::size_t room);

    int fd_;
    std::ostream& console_;
    bool (*interrupted_)() noexcept;
    std::unique_ptr<native, native_deleter> native_;
    std::array<char, 65536> buf_{};
    std::size_t next_ = 0;  // the start of what has not been handed out yet
    std::size_t end_ = 0;   // the end of what was read
    bool opened_ = false;   // whether the opening of the input was looked at
    std::error_code failure_;
};

}  // namespace guessinggame
