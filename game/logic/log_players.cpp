// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/log_players.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace guessinggame {

// Sums games by player name through a hashed index over players_: player() finds or appends a
// name's summary, growing the index first if needed, and add() adds to it. by_net() sorts places,
// so the summaries keep the order of first games.
void log_players::add(const game_summary& game) {
    player_summary& p = player(game.name);
    // Against the initial 0, a player whose games left -20 and -30 would wrongly show 0.
    if (p.games == 0 || game.left > p.best) p.best = game.left;
    ++p.games;
    p.rounds += game.rounds;
    p.won += game.won;
    p.deposited += game.deposit;
    p.left += game.left;
    p.net += game.net();
}

player_summary& log_players::player(std::string_view name) {
    // Done before the search, which needs an empty slot to end at: with 16 slots and 8 players, 18
    // > 16 grows them, even for a known name.
    if (2 * (players_.size() + 1) > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = siphash(key_, name) & mask;; at = (at + 1) & mask) {
        ++probes_;
        const std::size_t slot = slots_[at];
        if (slot == 0) {
            players_.push_back(player_summary{std::string(name)});
            slots_[at] = players_.size();
            return players_.back();
        }
        if (players_[slot - 1].name == name) return players_[slot - 1];
    }
}

void log_players::grow() {
    // Sizes stay powers of two, as the masks need.
    slots_.assign(std::max<std::size_t>(16, 2 * slots_.size()), 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t place = 0; place < players_.size(); ++place) {
        // Names here are distinct, so the first empty slot will do without comparing them.
        std::size_t at = siphash(key_, players_[place].name) & mask;
        while (slots_[at] != 0) at = (at + 1) & mask;
        slots_[at] = place + 1;
    }
}

std::vector<std::size_t> log_players::by_net() const {
    std::vector<std::size_t> order(players_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        const double x = players_[a].net;
        const double y = players_[b].net;
        // NaN compares false with every number; unless ranked apart, it would break the strict
        // weak order std::sort requires.
        if (std::isnan(x) != std::isnan(y)) return std::isnan(y);
        if (x != y && !std::isnan(x)) return x > y;
        return a < b;
    });
    return order;
}

}  // namespace guessinggame
