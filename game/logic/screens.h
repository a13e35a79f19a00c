// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// screens: the title banner, the rules screen, the farewell and the rule lines they are made of.
#pragma once

#include <functional>
#include <iosfwd>

namespace guessinggame {

// Clears the player's screen and puts the cursor at its top left corner, as the platform's
// console does it; where the screen cannot be cleared, it does nothing.
using clear_screen = std::function<void()>;

// Writes ch count times, then a line feed; a count of zero or less writes the line feed alone.
void lines(std::ostream& out, int count, char ch);

// The title banner, shown once before the game starts.
void banner(std::ostream& out);

// Clears the console and draws the rules screen that opens every round.
void rules(std::ostream& out, const clear_screen& clear);

// The closing screen, with the money the player leaves with.
void farewell(std::ostream& out, double balance);

}  // namespace guessinggame
