// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/log_players.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/testing/colliding_names.h"

namespace guessinggame {
namespace {

game_summary game_of(std::string name, double deposit, double left, std::int64_t rounds = 0, std::int64_t won = 0) {
    game_summary g;
    g.name = std::move(name);
    g.deposit = deposit;
    g.left = left;
    g.rounds = rounds;
    g.won = won;
    return g;
}

// A player's figures are the sums of their games; the best is the most that one game left,
// even when every game left less than nothing.
TEST(LogPlayers, AddsUpEachPlayersGames) {
    log_players players(hash_key{3, 4});
    players.add(game_of("Asha", 1000, 700, 3, 1));
    players.add(game_of("Ravi", 50, -20, 1, 0));
    players.add(game_of("Asha", 200, 900, 2, 2));
    players.add(game_of("Ravi", 10, -30, 4, 1));
    ASSERT_EQ(players.size(), 2U);
    const player_summary& asha = players[0];
    EXPECT_EQ(asha.name, "Asha");
    EXPECT_EQ(asha.games, 2U);
    EXPECT_EQ(asha.rounds, 5);
    EXPECT_EQ(asha.won, 3);
    EXPECT_EQ(asha.deposited, 1200);
    EXPECT_EQ(asha.left, 1600);
    EXPECT_EQ(asha.net, 400);
    EXPECT_EQ(asha.best, 900);
    const player_summary& ravi = players[1];
    EXPECT_EQ(ravi.name, "Ravi");
    EXPECT_EQ(ravi.games, 2U);
    EXPECT_EQ(ravi.deposited, 60);
    EXPECT_EQ(ravi.left, -50);
    EXPECT_EQ(ravi.net, -110);
    EXPECT_EQ(ravi.best, -20);
}

// The best game is the first of those that left the most: a later one that left as much, written
// as -0, leaves it as it was.
TEST(LogPlayers, TheBestIsTheFirstOfTheMost) {
    log_players players(hash_key{3, 4});
    players.add(game_of("Ravi", 50, 0));
    players.add(game_of("Ravi", 50, -0.0));
    ASSERT_EQ(players[0].best, 0);
    EXPECT_FALSE(std::signbit(players[0].best));
}

// Sums past the largest double are infinite; the net result is the games' own added up, so
// that money too large to add both ways still nets out.
TEST(LogPlayers, SumsTooLargeForADouble) {
    log_players players(hash_key{3, 4});
    const double big = std::numeric_limits<double>::max();
    players.add(game_of("Rich", big, big));
    players.add(game_of("Rich", big, big));
    players.add(game_of("Lucky", 1, big));
    players.add(game_of("Lucky", 1, big));
    EXPECT_TRUE(std::isinf(players[0].deposited));
    EXPECT_TRUE(std::isinf(players[0].left));
    EXPECT_EQ(players[0].net, 0);
    EXPECT_TRUE(std::isinf(players[1].net));
}

// From the highest net result down; alike ones in the order of their first game, and a net
// result that is no number last.
TEST(LogPlayers, RanksByNetResult) {
    log_players players(hash_key{3, 4});
    const double big = std::numeric_limits<double>::max();
    players.add(game_of("Lost", 100, 0));
    players.add(game_of("Even", 100, 100));
    players.add(game_of("Unknown", -big, big));  // +inf, and with the next -inf: no number
    players.add(game_of("Won", 100, 300));
    players.add(game_of("Unknown", big, -big));
    players.add(game_of("AlsoEven", 5, 5));
    players.add(game_of("AlsoLost", 300, 200));
    players.add(game_of("Huge", -big, big));
    players.add(game_of("AlsoUnknown", -big, big));
    players.add(game_of("AlsoUnknown", big, -big));
    ASSERT_TRUE(std::isnan(players[2].net));
    ASSERT_TRUE(std::isnan(players[7].net));
    std::vector<std::string> order;
    for (const std::size_t place : players.by_net()) order.push_back(players[place].name);
    EXPECT_EQ(order, (std::vector<std::string>{"Huge", "Won", "Even", "AlsoEven", "Lost", "AlsoLost", "Unknown",
                                               "AlsoUnknown"}));
}

// Names that all collide under the build's std::hash, as games played or a hand edit can plant
// them: the table finds them as it finds any names, in few slots each.
TEST(LogPlayers, NamesThatCollideInStdHashCostNoMore) {
    constexpr std::size_t count = 20000;
    const std::vector<std::string> crafted = libstdcxx_hash::colliding(count);
    ASSERT_EQ(crafted.size(), count);
    ASSERT_EQ(std::unordered_set<std::string>(crafted.begin(), crafted.end()).size(), count);
    for (const std::string& name : crafted) ASSERT_EQ(libstdcxx_hash::of(name), libstdcxx_hash::of(crafted[0]));
    // They collide for this build's own std::hash where it is libstdc++'s.
    const std::hash<std::string> std_hash;
    if (std_hash("guessinggame") == libstdcxx_hash::of("guessinggame") &&
        std_hash("a log of names") == libstdcxx_hash::of("a log of names")) {
        for (const std::string& name : crafted) ASSERT_EQ(std_hash(name), std_hash(crafted[0]));
    }

    const auto probes_for = [](const std::vector<std::string>& names) {
        log_players players(hash_key{0x243f6a8885a308d3U, 0x13198a2e03707344U});
        for (int round = 0; round < 2; ++round)
            for (const std::string& name : names) players.add(game_of(name, 1, 1));
        EXPECT_EQ(players.size(), names.size());
        return players.probes();
    };
    std::vector<std::string> plain;
    for (std::size_t i = 0; i < count; ++i) plain.push_back("Player" + std::to_string(i));
    const std::uint64_t crafted_probes = probes_for(crafted);
    const std::uint64_t plain_probes = probes_for(plain);
    // A table at most half full looks at 1.5 slots a name found, and 2.5 a name added, on average.
    constexpr std::uint64_t most = std::uint64_t{3} * 2 * count;
    EXPECT_LE(crafted_probes, most);
    EXPECT_LE(plain_probes, most);
    EXPECT_LE(crafted_probes, plain_probes + plain_probes / 2);
}

// The key moves players in the table only: whatever the key, the same players in the same order.
TEST(LogPlayers, TheKeyChangesNothingShown) {
    std::mt19937_64 gen(7);
    std::vector<game_summary> games;
    games.reserve(500);
    for (int g = 0; g < 500; ++g)
        games.push_back(game_of("Player" + std::to_string(gen() % 60), static_cast<double>(gen() % 100),
                                static_cast<double>(gen() % 100)));
    const auto ranked = [&games](hash_key key) {
        log_players players(key);
        for (const game_summary& g : games) players.add(g);
        std::vector<std::string> out;
        for (const std::size_t place : players.by_net())
            out.push_back(players[place].name + " " + std::to_string(players[place].net));
        return out;
    };
    EXPECT_EQ(ranked(hash_key{1, 2}), ranked(hash_key{5, 9}));
    EXPECT_EQ(ranked(hash_key{1, 2}), ranked(hash_key{0x243f6a8885a308d3U, 0x13198a2e03707344U}));
}

}  // namespace
}  // namespace guessinggame
