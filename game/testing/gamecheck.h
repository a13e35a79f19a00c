// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// gamecheck: plays a game from arbitrary input in memory and checks the log it leaves.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace guessinggame {

// The lines of text, without their line feeds; a last line without one is a line too.
[[nodiscard]] std::vector<std::string_view> split_lines(std::string_view text);

// The text with each line feed turned into a carriage return and a line feed, as Windows ends
// lines and as a terminal shows them.
[[nodiscard]] std::string with_crlf(std::string_view text);

// What is wrong with one game's log, or an empty string when it is well formed: empty, or a
// header, bet lines numbered from 1 each followed by its outcome (except a last bet cut off by
// the end of input), and a closing line, with amounts that add up.
[[nodiscard]] std::string log_fault(std::string_view log);

// Plays a whole game on input, with the draws of a generator seeded with 1, and returns
// log_fault of its log.
[[nodiscard]] std::string play_fault(std::string_view input);

}  // namespace guessinggame
