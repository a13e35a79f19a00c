// SPDX-License-Identifier: MIT
// console: clearing the player's screen without starting a shell, on each platform's terms.
#pragma once

#include <iosfwd>

class console {
public:
    enum class mode {
        none,    // not a terminal (a pipe, a file): a clear writes nothing
        ansi,    // a terminal that takes the clear-screen escape sequence
        native,  // a Windows console without escape sequences: cleared through its API
    };

    console(std::ostream& out, mode m) noexcept : out_(out), mode_(m) {}
    // A console that changed its terminal's mode gives it back.
    ~console() { restore(); }
    console(const console&) = delete;
    console& operator=(const console&) = delete;
    console(console&&) = delete;
    console& operator=(console&&) = delete;

    // The console behind standard output, written through out. On Windows it turns on the
    // console's escape sequences where it can; restore() turns them off again.
    [[nodiscard]] static console standard(std::ostream& out);

#ifdef _WIN32
    // The console behind a Windows console output handle, as standard() sets it up.
    [[nodiscard]] static console attach(std::ostream& out, void* handle);
#endif

    [[nodiscard]] mode kind() const noexcept { return mode_; }

    // Clears the screen and puts the cursor at its top left corner.
    void clear();

    // Gives the terminal back the mode it had before this console changed it. Safe to call
    // more than once, and at every ending of the game.
    void restore() noexcept;

    // Whether the console window was opened for the game alone, as when it is started from
    // Explorer: then the game waits for Enter before the window closes. Never off Windows.
    [[nodiscard]] static bool own_window() noexcept;
    // The same decision, from the number of processes attached to the console.
    [[nodiscard]] static constexpr bool own_window(unsigned long attached) noexcept { return attached == 1; }

private:
    console(std::ostream& out, mode m, void* handle, unsigned long saved, bool changed) noexcept
        : out_(out), mode_(m), handle_(handle), saved_mode_(saved), changed_(changed) {}

    std::ostream& out_;
    mode mode_;
    void* handle_ = nullptr;        // the Windows console handle, when there is one
    unsigned long saved_mode_ = 0;  // its mode before standard() changed it
    bool changed_ = false;
};
