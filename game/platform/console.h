// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// console: the player's screen, cleared without starting a shell, on each platform's terms.
#pragma once

#include <iosfwd>
#include <memory>

namespace guessinggame {

// The screen behind the game's standard output, and how it is cleared. Every console is made by
// one of the factories below, so that its mode comes with what that mode needs.
class console {
public:
    enum class mode {
        none,  // not a terminal (a pipe, a file), or one that cannot clear: a clear writes nothing
        ansi,  // cleared by the common escape sequence, ESC [H ESC [2J
        own,   // cleared in the platform's own way: terminfo's clear, or the Windows console API
    };

    // Gives the terminal back the mode that standard() changed.
    ~console();
    console(const console&) = delete;
    console& operator=(const console&) = delete;
    console(console&&) = delete;
    console& operator=(console&&) = delete;

    // A console that is never cleared, and one cleared by the escape sequence.
    [[nodiscard]] static console none(std::ostream& out);
    [[nodiscard]] static console ansi(std::ostream& out);

    // The console behind standard output, written through out: none unless it is a terminal or
    // a console. A terminal is cleared as the terminfo type that TERM names says (own; none for
    // a type unknown or without a clear); a Windows console by the escape sequence, which it is
    // switched to where it can be (ansi), else through the console API (own).
    [[nodiscard]] static console standard(std::ostream& out);

    // Standard output cleared in the platform's own way: as the terminfo type called term (null
    // for none) says, or through the Windows console API, whatever term says; none where that
    // cannot clear it.
    [[nodiscard]] static console own(std::ostream& out, const char* term);

    [[nodiscard]] mode kind() const noexcept { return mode_; }

    // The width in columns of the window that standard output is; 0 when it is none, or does
    // not say.
    [[nodiscard]] static int width() noexcept;

    // Clears the screen and puts the cursor at its top left corner.
    void clear();

    // Gives the terminal back the mode it had before standard() changed it. Safe to call more
    // than once, and at every ending of the game.
    void restore() noexcept;

    // Whether the console window was opened for the game alone, as when it is started from
    // Explorer, and is where the game shows: then the game waits for Enter before the window
    // closes. Never off Windows.
    [[nodiscard]] static bool own_window() noexcept;

private:
    // What a platform keeps of a console of mode own, or of one whose mode it changed; null
    // for the others. Each platform's file defines it, and the constructors and the destructor
    // with it.
    struct native;

    console(std::ostream& out, mode m) noexcept;
    console(std::ostream& out, mode m, std::unique_ptr<native> state) noexcept;

    // Clears a console of mode own. Each platform's own.
    void clear_own();

    std::ostream& out_;
    mode mode_;
    std::unique_ptr<native> native_;
};

}  // namespace guessinggame
