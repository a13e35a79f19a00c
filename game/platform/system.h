// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// system: which system the game is built for, where the program's conventions differ by it.
#pragma once

namespace guessinggame {

// Whether the game is built for Windows, where help is also asked with /? and README.txt stands
// in for the manual page. The one place that tests the platform's macro.
#ifdef _WIN32
inline constexpr bool built_for_windows = true;
#else
inline constexpr bool built_for_windows = false;
#endif

}  // namespace guessinggame
