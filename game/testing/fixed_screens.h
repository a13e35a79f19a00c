// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// fixed_screens: the screens that never change, as the player sees them. Their one copy is
// game/testing/screens/, which the end-to-end cases read as well: a change to a screen is made
// there and in the code.
#pragma once

#include <string>

namespace guessinggame {

// The title banner and the rules screen, byte for byte. Each throws std::runtime_error when its
// file cannot be read.
[[nodiscard]] const std::string& banner_screen();
[[nodiscard]] const std::string& rules_screen();

// The rules screen's title, which marks it where the screen is not seen whole: its first line
// that holds a letter, without the blanks around it.
[[nodiscard]] const std::string& rules_title();

}  // namespace guessinggame
