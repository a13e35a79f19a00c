// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// log_players: a log's games added up by player, each name kept once, in a table that no name can slow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "game/logic/keyed_hash.h"
#include "game/logic/log_reader.h"

namespace guessinggame {

// A player's games added up: a player is a name, as log_reader gives it. A sum beyond the
// largest double is infinite; and the net result, the games' own added up, of games too large
// both ways may be no number.
struct player_summary {
    std::string name;
    std::uint64_t games = 0;
    std::int64_t rounds = 0;
    std::int64_t won = 0;
    double deposited = 0;
    double left = 0;
    double net = 0;
    double best = 0;  // the most money left by one game
};

// The players of a log, in the order of their first game. Each player's name is held once, in
// its summary; the table that finds a player by name holds their places alone, and finds them
// by SipHash under the key it is given (see keyed_hash): names that collide in any hash fixed
// beforehand, such as std::hash's, are found as fast as any others.
class log_players {
public:
    explicit log_players(hash_key key) noexcept : key_(key) {}

    // Adds a game to its player's figures.
    void add(const game_summary& game);

    [[nodiscard]] std::size_t size() const noexcept { return players_.size(); }
    // The player at place i, from 0, in the order of their first game.
    [[nodiscard]] const player_summary& operator[](std::size_t i) const noexcept { return players_[i]; }
    // Every player's place from the highest net result down: players alike in it in the order
    // of their first game, and a net result that is no number last.
    [[nodiscard]] std::vector<std::size_t> by_net() const;

    // The slots of the table that finding the players has looked at so far, one at least a
    // game: what names that collide under the key would drive up.
    [[nodiscard]] std::uint64_t probes() const noexcept { return probes_; }

private:
    [[nodiscard]] player_summary& player(std::string_view name);
    void grow();

    hash_key key_;
    // A deque: a player's summary stays where it is as others are added.
    std::deque<player_summary> players_;
    // Open addressing, linear probing, at most half full: 0 for an empty slot, else a player's
    // place plus one.
    std::vector<std::size_t> slots_;
    std::uint64_t probes_ = 0;
};

}  // namespace guessinggame
