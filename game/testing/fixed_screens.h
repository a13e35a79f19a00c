// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// fixed_screens: the screens that never change, as the player sees them, and the long game that
// the process tests play. Their one copy is the files in game/testing/screens/ and
// game/testing/long_game/, which the end-to-end cases and the Wine tests read as well: a change
// to a screen is made there and in the code.
#pragma once

#include <string>
#include <string_view>

namespace guessinggame {

// The title banner and the rules screen, byte for byte. Each throws std::runtime_error when its
// file cannot be read, as every function here does.
[[nodiscard]] const std::string& banner_screen();
[[nodiscard]] const std::string& rules_screen();

// The rules screen's title, which marks it where the screen is not seen whole: its first line
// that holds a letter, without the blanks around it.
[[nodiscard]] const std::string& rules_title();

// The farewell, with `balance` as the game shows it; and its line up to the balance, which
// marks it where it is not seen whole.
[[nodiscard]] std::string farewell_screen(std::string_view balance);
[[nodiscard]] const std::string& farewell_line();

// The answers of a long game: Guest, 30, a deposit of 100000, then `rounds` rounds (at most
// 3000) of `stake` on the numbers 2, 3, ... 20, 1, 2, ..., each answered yes but the last.
[[nodiscard]] std::string long_game(int rounds, int stake = 1);

// What each line of the log of long games of stakes 1 and 2 matches (ECMAScript, as Python
// reads it too), with the anchors.
[[nodiscard]] const std::string& long_game_log_line();

}  // namespace guessinggame
