// SPDX-License-Identifier: MIT
// inputbuf: the game's standard input, handed out a line at a time, flushing the console only
// before it waits.
#pragma once

#include <array>
#include <iosfwd>
#include <streambuf>

namespace guessinggame {

// Reads a descriptor into a bounded buffer. The console stream is flushed only when nothing
// is left to read without waiting, so a player always sees the prompt they answer while a
// scripted game writes its text in large blocks. Lines are handed out one at a time, so that
// an interruption (the check its caller gives), or a console that can no longer be written (the
// console stream gone bad), ends the input at the next line at the latest: from then on the
// buffer reports end of input.
// A Windows console is read as UTF-16 (ReadConsoleW) and handed on as UTF-8; pipes and files
// are read as bytes.
class inputbuf : public std::streambuf {
public:
    // interrupted tells whether the game is being interrupted (the game passes
    // interrupt::pending); a wait also ends when interrupt::wake_fd becomes readable.
    inputbuf(int fd, std::ostream& console, bool (*interrupted)() noexcept) noexcept;

protected:
    int_type underflow() override;

private:
    // Fills the buffer from the descriptor; false at end of input, on an error or interrupted.
    bool fill();
#ifdef _WIN32
    // The same for a Windows console, read as UTF-16 and handed on as UTF-8.
    bool fill_from_console();

    void* console_in_ = nullptr;  // the console behind fd, when there is one
    std::array<wchar_t, 8192> wide_{};
    std::size_t held_ = 0;  // the first half of a surrogate pair, kept in wide_[0]
#endif

    int fd_;
    std::ostream& console_;
    bool (*interrupted_)() noexcept;
    std::array<char, 65536> buf_{};
    std::size_t next_ = 0;  // the start of what has not been handed out yet
    std::size_t end_ = 0;   // the end of what was read
};

}  // namespace guessinggame
