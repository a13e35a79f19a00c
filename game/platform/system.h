// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// system: which system the game is built for, where the program's conventions differ by it.
#pragma once

namespace guessinggame::platform {

// Windows programs take /? for help and carry README.txt in place of a manual page.
#ifdef _WIN32
inline constexpr bool windows = true;
#else
inline constexpr bool windows = false;
#endif

}  // namespace guessinggame::platform
