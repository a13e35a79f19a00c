// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// system: which system the game is built for, where the program's conventions differ by it.
#pragma once

namespace guessinggame::platform {

// Whether the game is built for Windows, for the conventions that differ there: help asked with
// /?, and README.txt in place of a manual page. The one place that tests the platform's macro.
#ifdef _WIN32
inline constexpr bool windows = true;
#else
inline constexpr bool windows = false;
#endif

}  // namespace guessinggame::platform
