// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/app/options.h"

#include <string_view>

#include "game/app/version.h"
#include "game/logic/format.h"
#include "game/logic/input.h"
#include "game/logic/play.h"

namespace guessinggame {

namespace {

// Turns the command line into one options value and builds the texts for --help and --version.
// read_options walks the arguments once, handing plain options to take_option and keeping
// --history and its FILE to itself, since their rules depend on what else was given. Whatever fits
// nowhere leaves through refused, which ends the walk at once.
constexpr std::string_view usage_lines =
    "Usage: guessinggame [--hold]\n"
    "       guessinggame --history [FILE]\n"
    "       guessinggame --help | --version\n"
    "Bet play money on a number from 1 to 20, at a text console. The game asks for\n"
    "a name, an age and a deposit, then plays rounds until you stop.\n";
static_assert(spells(usage_lines, "from @ to @,", {play::lowest, play::highest}));
// The summary that menus, packages and the page show, written in CMakeLists.txt.
static_assert(spells(GUESSINGGAME_APP_SUMMARY, "from @ to @", {play::lowest, play::highest}));

// Takes one of the options that go with a game, or that ask for no game: false for any other.
bool take_option(options& o, std::string_view a, bool windows) {
    if (a == "--help" || (windows && a == "/?")) {
        o.what = options::action::help;
    } else if (a == "--version") {
        // Help wins in either order: "--version --help" is overwritten above, and "--help
        // --version" is stopped here.
        if (o.what != options::action::help) o.what = options::action::version;
    } else if (a == "--hold") {
        o.hold = true;
    } else {
        return false;
    }
    return true;
}

// why must end with an opening quote, because only the closing one is added here.
options refused(options o, std::string_view why, std::string_view what) {
    o.what = options::action::refuse;
    o.complaint = why;
    // The complaint goes to a terminal: what could steer it is shown as '?', as in a name.
    std::string shown(what);
    mask_controls(shown);
    o.complaint += shown;
    o.complaint += '\'';
    return o;
}

}  // namespace

options read_options(std::span<const char* const> args, bool windows) {
    options o;
    bool ended = false;      // by "--"
    bool history = false;    // --history was given
    bool has_file = false;   // and its FILE
    std::string_view other;  // the first other option given
    for (const char* const arg : args) {
        const std::string_view a(arg);
        // A lone "-" is no option, so it can be the FILE; after "--", so can "--help" or a second
        // "--".
        const bool option = !ended && a.size() > 1 && a.front() == '-';
        if (!ended && a == "--") {
            ended = true;
        } else if (!ended && a == "--history") {
            history = true;
        } else if (!ended && take_option(o, a, windows)) {
            // take_option has already changed o, so the name is kept for the check after the loop,
            // which needs one to complain of.
            if (other.empty()) other = a;
        } else if (history && !has_file && !option) {
            // FILE counts only once --history has been seen: "games.txt --history" is refused at
            // its first argument.
            o.log = a;
            has_file = true;
        } else {
            return refused(o, option ? "unrecognized option '" : "unexpected argument '", a);
        }
    }
    if (!history) return o;
    // Checked after the loop so that order does not matter: "--hold --history" and "--history
    // --hold" both complain of --hold. An unknown option anywhere is reported ahead of this clash.
    if (!other.empty()) return refused(o, "'--history' cannot be used with '", other);
    o.what = options::action::history;
    return o;
}

std::string usage(bool windows) {
    std::string text(usage_lines);
    text +=
        "\n"
        "  --hold      when the game is over, wait for Enter before ending, so that a\n"
        "              window opened for the game keeps its last screen\n"
        "  --history   play no game: read FILE, or guess.txt, and show each game in it\n"
        "              (its deposit, rounds, wins, money left and net result), each\n"
        "              player's totals from the best net result down, and a chart of\n"
        "              them; the chart is as wide as COLUMNS or the terminal says\n"
        "  --help      show this help, and end\n"
        "  --version   show the version and the licence, and end\n";
    if (windows) text += "  /?          the same as --help\n";
    text +=
        "\n"
        "Every game is added to guess.txt in the current directory.\n";
    text += windows ? "README.txt beside the program tells more.\n" : "The manual page guessinggame(6) tells more.\n";
    return text;
}

std::string version_text() {
    // The pieces join at compile time, so GUESSINGGAME_VERSION has to be a string literal.
    return "guessinggame " GUESSINGGAME_VERSION
           "\n"
           "Released under the MIT licence; there is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace guessinggame
