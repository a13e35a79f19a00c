// The guessinggame executable: wires the game to the real console, guess.txt and rand.
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "console.h"
#include "play.h"
#include "screens.h"

int main() {
    // The game speaks through iostreams alone, so they need not stay in step with stdio.
    std::ios::sync_with_stdio(false);
    console screen = console::standard(std::cout);
    banner(std::cout);
    // Text mode, appended to; a log that cannot be opened is left failed and ignored.
    std::ofstream log("guess.txt", std::ios::app);
    // The generator is never seeded: every run draws the same winning numbers.
    play p(std::cin, std::cout, log, screen, [] { return std::rand(); });
    p.game();
    return 0;
}
