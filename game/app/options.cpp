// SPDX-License-Identifier: MIT
#include "game/app/options.h"

#include <string_view>

#include "game/logic/input.h"

namespace guessinggame {

options read_options(std::span<const char* const> args, bool windows) {
    options o;
    bool ended = false;  // by "--"
    for (const char* const arg : args) {
        const std::string_view a(arg);
        if (!ended && a == "--") {
            ended = true;
        } else if (!ended && (a == "--help" || (windows && a == "/?"))) {
            o.what = options::action::help;
        } else if (!ended && a == "--version") {
            if (o.what != options::action::help) o.what = options::action::version;
        } else if (!ended && a == "--hold") {
            o.hold = true;
        } else {
            o.what = options::action::refuse;
            o.complaint =
                !ended && a.size() > 1 && a.front() == '-' ? "unrecognized option '" : "unexpected argument '";
            // The complaint goes to a terminal: what could steer it is shown as '?', as in a name.
            std::string shown(a);
            mask_controls(shown);
            o.complaint += shown;
            o.complaint += '\'';
            return o;
        }
    }
    return o;
}

std::string usage(bool windows) {
    std::string text =
        "Usage: guessinggame [--hold]\n"
        "       guessinggame --help | --version\n"
        "Bet play money on a number from 1 to 20, at a text console. The game asks for\n"
        "a name, an age and a deposit, then plays rounds until you stop.\n"
        "\n"
        "  --hold      when the game is over, wait for Enter before ending, so that a\n"
        "              window opened for the game keeps its last screen\n"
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
    return "guessinggame " GUESSINGGAME_VERSION
           "\n"
           "Released under the MIT licence; there is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace guessinggame
