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

    // The console behind standard output, written through out.
    [[nodiscard]] static console standard(std::ostream& out);

    [[nodiscard]] mode kind() const noexcept { return mode_; }

    // Clears the screen and puts the cursor at its top left corner.
    void clear();

private:
    std::ostream& out_;
    mode mode_;
};
