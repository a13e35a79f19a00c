// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/app/tell.h"

#include <ostream>
#include <string>

namespace guessinggame {

void tell(std::ostream& errors, std::string_view what, std::string_view reason) {
    std::string line = "guessinggame: ";
    line += what;
    line += ": ";
    line += reason;
    line += '\n';
    errors << line << std::flush;
}

}  // namespace guessinggame
