// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// console: clearing the player's screen without starting a shell, on each platform's terms.
#pragma once

#include <iosfwd>
#include <memory>

namespace guessinggame {

// The screen behind the game's standard output, and how it is cleared. Every console is made by
// one of the factories below, so its mode always comes with what that mode needs.
class console {
public:
    enum class mode {
        none,  // not a terminal (a pipe, a file), or one that cannot clear: a clear writes nothing
        ansi,  // cleared by the common escape sequence, ESC [H ESC [2J
        own,   // cleared in the platform's own way: a terminal as its terminfo description says,
               // on POSIX systems; a Windows console through the console API
    };

    // A console that changed its terminal's mode gives it back.
    ~console();
    console(const console&) = delete;
    console& operator=(const console&) = delete;
    console(console&&) = delete;
    console& operator=(console&&) = delete;

    // A console that is never cleared: output to a pipe or a file.
    [[nodiscard]] static console none(std::ostream& out);
    // A console cleared by the common escape sequence.
    [[nodiscard]] static console ansi(std::ostream& out);

    // The console behind standard output, written through out. On Windows it turns on the
    // console's escape sequences where it can (ansi); restore() turns them off again, and a
    // console that cannot take them is cleared through the console API (own). Elsewhere a
    // terminal is cleared as the terminfo description named by TERM says (own); where TERM is
    // unset or names no type known there, or one without a clear (dumb), nothing clears it.
    // Standard output that is no terminal or console is none.
    [[nodiscard]] static console standard(std::ostream& out);

    // Standard output cleared in the platform's own way, whatever else it would take: on POSIX
    // systems as a terminal of the terminfo type called term (TERM's value; null for none), and
    // none where that type is unknown or cannot clear; on Windows through the console API,
    // whatever term says, and none where standard output is no console.
    [[nodiscard]] static console own(std::ostream& out, const char* term);

    [[nodiscard]] mode kind() const noexcept { return mode_; }

    // The width in columns of the terminal or console window that standard output is; 0 when it
    // is none, or does not say.
    [[nodiscard]] static int width() noexcept;

    // Clears the screen and puts the cursor at its top left corner.
    void clear();

    // Gives the terminal back the mode it had before this console changed it. Safe to call
    // more than once, and at every ending of the game.
    void restore() noexcept;

    // Whether the console window was opened for the game alone, as when it is started from
    // Explorer (the game is the one process attached to it), and standard output is that
    // window, where the player reads the game: then the game waits for Enter before the window
    // closes. Never off Windows.
    [[nodiscard]] static bool own_window() noexcept;

private:
    // What a platform keeps of its console, for mode own: a terminal's description, or a
    // Windows console's handle and mode. Each platform's file defines it.
    struct native;
    struct native_deleter {
        void operator()(native* state) const noexcept;
    };

    console(std::ostream& out, mode m, std::unique_ptr<native, native_deleter> state) noexcept;

    // Clears a console of mode own. Each platform's own.
    void clear_own();

    std::ostream& out_;
    mode mode_;
    std::unique_ptr<native, native_deleter> native_;
};

}  // namespace guessinggame
