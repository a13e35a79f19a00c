// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// tell: the one line that says what went wrong, on the player's error stream.
#pragma once

#include <iosfwd>
#include <string_view>

namespace guessinggame {

// Writes "guessinggame: what: reason" and a line feed to errors in one piece, and flushes it.
void tell(std::ostream& errors, std::string_view what, std::string_view reason);

}  // namespace guessinggame
