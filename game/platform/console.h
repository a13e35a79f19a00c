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
        none,      // not a terminal (a pipe, a file), or one that cannot clear: a clear writes nothing
        ansi,      // a Windows console that takes the clear-screen escape sequence
        native,    // a Windows console without escape sequences: cleared through its API
        terminal,  // a terminal cleared as its terminfo description says
    };

    // A console that changed its terminal's mode gives it back.
    ~console();
    console(const console&) = delete;
    console& operator=(const console&) = delete;
    console(console&&) = delete;
    console& operator=(console&&) = delete;

    // A console that is never cleared: output to a pipe or a file.
    [[nodiscard]] static console none(std::ostream& out);
    // A console cleared by the common escape sequence, ESC [H ESC [2J.
    [[nodiscard]] static console ansi(std::ostream& out);

    // The console behind standard output, written through out. On Windows it turns on the
    // console's escape sequences where it can; restore() turns them off again, and a console
    // that cannot take them is cleared through the console API. Elsewhere a terminal is cleared
    // as the terminfo description named by TERM says; where TERM is unset or names no type known
    // there, or one without a clear (dumb), nothing clears it.
    [[nodiscard]] static console standard(std::ostream& out);

    // A terminal of the terminfo type called name (TERM's value; null for none), on standard
    // output. Windows has no terminfo database: there it is never cleared.
    [[nodiscard]] static console terminal(std::ostream& out, const char* name);

#ifdef _WIN32
    // The Windows console behind a console output handle, cleared through the console API
    // whatever else it takes: the console test's way to that path.
    [[nodiscard]] static console native_api(std::ostream& out, void* handle);
#endif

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
    // Explorer, and standard output is that window, where the player reads the game: then the
    // game waits for Enter before the window closes. Never off Windows.
    [[nodiscard]] static bool own_window() noexcept;
    // The same decision, from the number of processes attached to the console and whether
    // standard output is that console.
    [[nodiscard]] static constexpr bool own_window(unsigned long attached, bool output_is_console) noexcept {
        return attached == 1 && output_is_console;
    }

private:
    // What a platform keeps of its console: a terminal's description, or a Windows console's
    // handle and mode.
    struct native;

    console(std::ostream& out, mode m, std::unique_ptr<native> state) noexcept;

    std::ostream& out_;
    mode mode_;
    std::unique_ptr<native> native_;
};

}  // namespace guessinggame
