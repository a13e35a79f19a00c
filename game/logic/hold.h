// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// hold: the last prompt of a game whose window would close with its last words unread.
#pragma once

#include <iosfwd>

namespace guessinggame {

// Whether the game holds its window open when it ends: when it was asked to, or when the window
// was opened for the game alone; never after an interruption, when nobody waits to read the
// prompt. (A console that is lost ends the input, so a hold on it ends at once.)
[[nodiscard]] constexpr bool holds_window(bool asked, bool own_window, bool interrupted) noexcept {
    return (asked || own_window) && !interrupted;
}

// Says "Press Enter to close this window." and waits for an Enter typed after it: the rest of
// the last answer's line, typed before the prompt, is no Enter. It also returns at the end of
// the input.
void hold(std::istream& in, std::ostream& out);

}  // namespace guessinggame
