// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/hold.h"

#include <algorithm>
#include <istream>
#include <limits>
#include <ostream>

namespace guessinggame {

void hold(std::istream& in, std::ostream& out) {
    out << "\nPress Enter to close this window. ";
    // What is at hand is the rest of the last answer's line: the input hands out a line at a time.
    in.ignore(std::max<std::streamsize>(in.rdbuf()->in_avail(), 0));
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

}  // namespace guessinggame
