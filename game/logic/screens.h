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

// Writes the title banner, shown once before the game starts. The banner and the rules screen
// are fixed texts, which game/testing/screens/ holds for the tests to compare with.
void banner(std::ostream& out);

// Calls clear, then writes the rules screen that opens every round. The rules it states (the
// numbers to bet on, the payout) spell out play's constants, and are tied to them.
void rules(std::ostream& out, const clear_screen& clear);

// Writes the closing screen, with the money the player leaves with as format's write_money
// writes it.
void farewell(std::ostream& out, double balance);

}  // namespace guessinggame
