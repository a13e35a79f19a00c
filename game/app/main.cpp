// SPDX-License-Identifier: MIT
// The guessinggame executable: wires the game to the real console, guess.txt and rand.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "game/logic/hold.h"
#include "game/logic/play.h"
#include "game/logic/screens.h"
#include "game/logic/tell.h"
#include "game/platform/console.h"
#include "game/platform/consolebuf.h"
#include "game/platform/inputbuf.h"
#include "game/platform/interrupt.h"
#include "game/platform/logfile.h"

int main() {
    using namespace guessinggame;
    keep_standard_open();
    interrupt::install();
    // The game speaks through streams of its own; only std::cerr is shared with the library.
    std::ios::sync_with_stdio(false);
    consolebuf output_buffer(1);
    std::ostream output(&output_buffer);
    // Standard input, read so that the console is flushed only before the game waits.
    inputbuf input_buffer(0, output, interrupt::pending);
    std::istream input(&input_buffer);
    console screen = console::standard(output);
    banner(output);
    {
        logfile log_buffer("guess.txt", std::cerr);
        std::ostream log(&log_buffer);
        // The generator is never seeded: every run draws the same winning numbers.
        play p(
            input, output, log, [&screen] { screen.clear(); }, [] { return std::rand(); });
        p.game();
    }
    // A window opened for the game alone would close with its last words unread.
    if (holds_window(false, console::own_window(), interrupt::pending(), output_buffer.error() != 0))
        hold(input, output);
    output.flush();
    screen.restore();
    // A console or an input that failed ended the game as at end of input; its log is closed.
    // Each failure is told once, then the process ends as the interruption, if one came, or
    // the console's lost reader would end it.
    const int output_error = output_buffer.error();
    if (output_error != 0) tell(std::cerr, "standard output", std::strerror(output_error));
    if (!input_buffer.failure().empty()) tell(std::cerr, "standard input", input_buffer.failure());
    if (interrupt::pending()) interrupt::end_process();
    if (output_error == EPIPE) interrupt::end_by_broken_pipe();
    return output_error != 0 || !input_buffer.failure().empty() ? EXIT_FAILURE : 0;
}
