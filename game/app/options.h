// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// options: what the command line asks of the program, read before the console or guess.txt is opened.
#pragma once

#include <span>
#include <string>

namespace guessinggame {

struct options {
    enum class action {
        play,     // the game, as without arguments
        help,     // --help (and /? on Windows): the usage, then exit 0
        version,  // --version: the version and the licence, then exit 0
        history,  // --history [FILE]: the games of a log, its players and a chart, then exit 0
        refuse,   // an argument the program does not take: complaint, then exit 2
    };
    action what = action::play;
    bool hold = false;              // --hold: wait for Enter when the game is over
    std::string log = "guess.txt";  // for history: the log it reads
    std::string complaint;          // for refuse: "unrecognized option '--bogus'", its controls masked
};

// Reads the arguments after the program's name. "--" ends the options; any argument that is
// not an option, and any after "--", is refused, as is an option the program does not know,
// but for the one FILE that --history takes: the argument after it, unless that is an option,
// or the first after "--". --history goes with no other option.
// The first refused argument is the one complained of, with what could steer a terminal in it
// masked as a name's is (mask_controls). windows: "/?" asks for help too.
[[nodiscard]] options read_options(std::span<const char* const> args, bool windows);

// What --help prints: the synopsis, each option, where guess.txt goes and where to read more.
[[nodiscard]] std::string usage(bool windows);

// What --version prints: "guessinggame X.Y.Z", then the licence.
[[nodiscard]] std::string version_text();

// The line that points from a complaint to the usage.
inline constexpr const char* try_help = "Try 'guessinggame --help' for more information.\n";

}  // namespace guessinggame
