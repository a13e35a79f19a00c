// SPDX-License-Identifier: MIT
// screens: the title banner, the rules screen, the farewell and the rule lines they are made of.
#pragma once

#include <iosfwd>

namespace guessinggame {

class console;

// Writes ch count times, then a line feed; a count of zero or less writes the line feed alone.
void lines(std::ostream& out, int count, char ch);

// The title banner, shown once before the game starts.
void banner(std::ostream& out);

// Clears the console and draws the rules screen that opens every round.
void rules(std::ostream& out, console& screen);

// The closing screen, with the money the player leaves with.
void farewell(std::ostream& out, double balance);

}  // namespace guessinggame
