// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// Prints one line through iostream: the floor for the game's peak memory.
#include <iostream>

int main() { std::cout << "hello\n"; }
