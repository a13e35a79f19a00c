// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The standard descriptors in the browser: the page's terminal, there for as long as the game.
#include "game/platform/standard_streams.h"

namespace guessinggame {

// No file the game opens is a descriptor that could take a standard one's place: the log and
// the files read back are the page's handles.
unsigned keep_standard_open() noexcept { return 0; }

}  // namespace guessinggame
