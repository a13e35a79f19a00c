// SPDX-License-Identifier: MIT
// The guessinggame executable: wires the game to the real console, guess.txt and rand.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>

#include "console.h"
#include "inputbuf.h"
#include "interrupt.h"
#include "play.h"
#include "screens.h"

int main() {
    interrupt::install();
    // The game speaks through iostreams alone, so they need not stay in step with stdio.
    std::ios::sync_with_stdio(false);
    // Standard input, read so that the console is flushed only before the game waits.
    inputbuf input_buffer(0, std::cout);
    std::istream input(&input_buffer);
    console screen = console::standard(std::cout);
    banner(std::cout);
    {
        // Text mode, appended to; a log that cannot be opened is left failed and ignored.
        std::ofstream log("guess.txt", std::ios::app);
        // The generator is never seeded: every run draws the same winning numbers.
        play p(input, std::cout, log, screen, [] { return std::rand(); });
        p.game();
    }
    // A window opened for the game alone would close with its last words unread.
    if (!interrupt::pending() && console::own_window()) {
        std::cout << "\nPress Enter to close this window. ";
        // The rest of the last answer's line is no Enter of its own.
        input.ignore(std::max<std::streamsize>(input.rdbuf()->in_avail(), 0));
        input.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    std::cout.flush();
    screen.restore();
    // An interrupted game has ended as at end of input, its log closed; now the process ends
    // as the interruption would have ended it.
    if (interrupt::pending()) interrupt::end_process();
    return 0;
}
