// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// history_report: what --history shows of a log: its games, its players and a chart of their net results.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "game/logic/keyed_hash.h"
#include "game/logic/log_players.h"
#include "game/logic/log_reader.h"

namespace guessinggame {

// Writes a log's history to out as the log is fed, a few kilobytes at a time: the games as they
// end, then, at finish, the players from the highest net result down, a chart of their net
// results, and how many lines were skipped. The lines of the tables and the chart are written
// as they are made, a few kilobytes at a time: none is gathered.
class history_report {
public:
    // key keys the players' table: one that the log's names cannot know, drawn by the caller for
    // each run, keeps names that collide from slowing it down. The report is the same under any.
    history_report(std::ostream& out, hash_key key);

    void feed(std::string_view bytes);
    // The log has ended: the chart is `width` columns wide (see chart_width).
    void finish(int width);

private:
    void game(const game_summary& g);
    void players_table(const std::vector<std::size_t>& order);
    void chart(const std::vector<std::size_t>& order, int width);
    // Writes the text made so far once there is enough of it.
    void flush_some();
    void flush();

    std::ostream& out_;
    std::string text_;
    log_players players_;
    log_reader reader_;
};

// The chart's width: COLUMNS's value (columns, null when unset) when it is a whole number of at
// least 1 (at most max_width, however many digits it has), else the console's width (0 when
// there is none), else 80; at most max_width.
inline constexpr int max_width = 1000;
[[nodiscard]] int chart_width(const char* columns, int console) noexcept;

}  // namespace guessinggame
