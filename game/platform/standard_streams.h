// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// standard_streams: the standard descriptors held open, so that no file the game opens takes their place.
#pragma once

namespace guessinggame {

// Opens each of the standard descriptors 0, 1 and 2 that is closed on the null device (0 for
// reading, 1 and 2 for writing). Call it before anything else opens a descriptor. Gives the
// descriptors it found closed: bit fd of the result for descriptor fd.
unsigned keep_standard_open() noexcept;

}  // namespace guessinggame
