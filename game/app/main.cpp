// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The guessinggame executable: wires the game to the real console, guess.txt and rand, and
// --history to the log and a key of the system's randomness.
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "game/app/options.h"
#include "game/app/random_key.h"
#include "game/app/tell.h"
#include "game/logic/history_report.h"
#include "game/logic/hold.h"
#include "game/logic/play.h"
#include "game/logic/screens.h"
#include "game/platform/console.h"
#include "game/platform/consolebuf.h"
#include "game/platform/error.h"
#include "game/platform/file_reader.h"
#include "game/platform/inputbuf.h"
#include "game/platform/interrupt.h"
#include "game/platform/log_file.h"
#include "game/platform/standard_streams.h"
#include "game/platform/system.h"

namespace {

using namespace guessinggame;

// Tells the player what failed, in one line on standard error: what, why, and what that means
// for the game, where it says. Every failure of the platform is told here.
void tell_failure(std::string_view what, std::error_code why, std::string_view consequence = {}) {
    std::string reason = why.message();
    if (!consequence.empty()) {
        reason += "; ";
        reason += consequence;
    }
    tell(std::cerr, what, reason);
}

// Answers a command line that asks for no game: its text on standard output, or its complaint
// on standard error, each written as the game writes its console (a full non-blocking pipe is
// waited on). 0 for help and the version, 2 for a refused argument, and 1 when the text cannot
// be written: a standard output that is closed, full or over the file-size limit is told.
int answer(const options& asked) {
    const bool refused = asked.what == options::action::refuse;
    consolebuf buffer(refused ? 2 : 1);
    std::ostream out(&buffer);
    if (refused)
        out << "guessinggame: " << asked.complaint << '\n' << try_help;
    else
        out << (asked.what == options::action::help ? usage(built_for_windows) : version_text());
    out.flush();
    if (!buffer.error()) return refused ? 2 : EXIT_SUCCESS;
    if (!refused) tell_failure("standard output", buffer.error());
    return EXIT_FAILURE;
}

// Standard output, written as the game's console is: in full, waited on, lost when it fails.
struct standard_output {
    consolebuf buffer{1};
    std::ostream stream{&buffer};
};

// Plays a game on the real console, guess.txt and rand: 0 once it has ended, 1 when the console
// or the input failed, each failure told.
int play_game(bool hold_asked, standard_output& out) {
    std::ostream& output = out.stream;
    // Standard input, read so that the console is flushed only before a read that may wait.
    inputbuf input_buffer(0, output, interrupt::notice);
    std::istream input(&input_buffer);
    console screen = console::standard(output);
    banner(output);
    {
        log_file log_buffer("guess.txt", [](std::error_code why, std::string_view consequence) {
            tell_failure("guess.txt", why, consequence);
        });
        std::ostream log(&log_buffer);
        // The generator is never seeded: every run draws the same winning numbers. An
        // interruption ends the game at its next question, whatever answers are typed ahead.
        play p(
            input, output, log, [&screen] { screen.clear(); }, [] { return std::rand(); }, interrupt::notice);
        p.game();
    }
    // A window opened for the game alone, or by a menu that asks with --hold, would close with
    // its last words unread.
    if (holds_window(hold_asked, console::own_window(), interrupt::pending())) hold(input, output);
    output.flush();
    screen.restore();
    // A console or an input that failed ended the game as at end of input; its log is closed.
    const std::error_code lost = out.buffer.error();
    if (lost) tell_failure("standard output", lost);
    if (input_buffer.error()) tell_failure("standard input", input_buffer.error());
    return lost || input_buffer.error() ? EXIT_FAILURE : EXIT_SUCCESS;
}

// Shows the history of the log named: 0 once it has been read, 1 when it cannot be read or the
// history cannot be written, each failure told; the log is only ever read. A reader that leaves
// early (`| head`) has read what it wanted: the history then ends without a word, as cat's does.
// An interruption ends it at once.
int show_history(const std::string& log, standard_output& out, bool output_closed) {
    if (output_closed) {
        tell_failure("standard output", errno_code(EBADF));
        return EXIT_FAILURE;
    }
    file_reader file(log);
    if (interrupt::pending()) return EXIT_FAILURE;
    if (file.error()) {
        tell_failure(log, file.error());
        return EXIT_FAILURE;
    }
    history_report report(out.stream, random_hash_key());
    // Blocks large enough that each read costs little, small enough to stay in the cache and to
    // keep the memory the history takes near the smallest program's.
    std::vector<char> block(std::size_t{128} << 10);
    while (!out.buffer.error() && !interrupt::pending()) {
        const std::size_t n = file.read(block);
        if (n == 0) break;
        report.feed({block.data(), n});
    }
    if (interrupt::pending()) return EXIT_FAILURE;
    const std::error_code read_error = file.error();
    if (!read_error && !out.buffer.error()) report.finish(chart_width(std::getenv("COLUMNS"), console::width()));
    out.stream.flush();
    if (read_error) tell_failure(log, read_error);
    const std::error_code output_error = out.buffer.error();
    const bool output_failed = output_error && output_error != std::errc::broken_pipe;
    if (output_failed) tell_failure("standard output", output_error);
    return read_error || output_failed ? EXIT_FAILURE : EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char* argv[]) {
    // A file-size limit is a failed write from the program's first word on, the options'
    // answer's too (EFBIG).
    interrupt::ignore_file_size_limit();
    // The options are read before anything is opened: one that asks for no game opens no
    // guess.txt. Help and the version open nothing, so they are answered before a closed
    // standard descriptor is opened on the null device: help to a closed standard output fails
    // (EBADF) and is told, where the game plays on.
    const std::span<const char* const> arguments(argv, argc > 0 ? static_cast<std::size_t>(argc) : 0);
    const options asked = read_options(arguments.empty() ? arguments : arguments.subspan(1), built_for_windows);
    const bool history = asked.what == options::action::history;
    if (!history && asked.what != options::action::play) return answer(asked);
    // A game and a history each open a file: a closed standard descriptor is held first, so that
    // the file never takes its place. A history tells a closed standard output; a game plays on.
    const unsigned closed = keep_standard_open();
    interrupt::install();
    // The program speaks through streams of its own; only std::cerr is shared with the library.
    std::ios::sync_with_stdio(false);
    standard_output out;
    const int status = history ? show_history(asked.log, out, (closed & 2U) != 0) : play_game(asked.hold, out);
    // The process ends as the interruption, if one came, or the console's lost reader would end it.
    if (interrupt::pending()) interrupt::end_process();
    if (out.buffer.error() == std::errc::broken_pipe) interrupt::end_by_broken_pipe();
    return status;
}
