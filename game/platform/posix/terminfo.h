// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// terminfo: a terminal's own clear-screen text, as the terminfo database describes it.
#pragma once

#include <iosfwd>

namespace guessinggame {

// The description of one terminal type, loaded through ncurses' terminfo library.
class terminfo {
public:
    // Loads the type called name (TERM's value) for the terminal on fd. There is none when name
    // is null or empty, or names no type that the database knows.
    terminfo(const char* name, int fd) noexcept;
    ~terminfo();
    terminfo(const terminfo&) = delete;
    terminfo& operator=(const terminfo&) = delete;
    terminfo(terminfo&&) = delete;
    terminfo& operator=(terminfo&&) = delete;

    // Whether the type has a clear-screen capability (a "dumb" terminal has none).
    [[nodiscard]] bool clears() const noexcept { return clear_ != nullptr; }

    // Writes the clear-screen capability to out through tputs, with the padding it asks for;
    // nothing when there is none.
    void clear(std::ostream& out) const;

private:
    void* term_ = nullptr;         // the library's TERMINAL
    const char* clear_ = nullptr;  // its clear capability, owned by term_
};

}  // namespace guessinggame
