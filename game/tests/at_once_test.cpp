// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// Games of the built program played at once in one folder, writing one shared log.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>

#include <cstddef>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "game/testing/gamecheck.h"
#include "game/tests/process.h"

namespace guessinggame {
namespace {

// Games played at once in one folder, half of them under a file-size limit that cuts their
// records short: every line of the shared log is whole, and no record of a healthy game is lost.
// The healthy games stake 1 and the limited ones 2, so that each one's lines can be told apart.
class GamesAtOnce : public Process {
protected:
    static constexpr int pairs = 8;
    static constexpr int rounds = 200;

    // Starts the games, sends each all of its input at once, so that they write their records
    // at the same moments, and waits for them.
    void play_at_once() const {
        const descriptor devnull(open("/dev/null", O_WRONLY | O_CLOEXEC));
        ASSERT_TRUE(devnull.is_open());
        std::vector<pid_t> games;
        std::vector<descriptor> inputs;
        for (int g = 0; g < 2 * pairs; ++g) {
            const bool limited = g % 2 == 1;
            pipe_ends to_game = make_pipe();
            ASSERT_TRUE(to_game.read.is_open());
            // Each limited game has a limit of its own, so that records are cut at many places.
            const rlim_t limit = 20000 + static_cast<rlim_t>(g) * 3001;
            games.push_back(
                start({.in = to_game.read.get(), .out = devnull.get(), .err = devnull.get(), .setup = [limited, limit] {
                           if (!limited) return;
                           const rlimit small{limit, limit};
                           setrlimit(RLIMIT_FSIZE, &small);
                       }}));
            inputs.push_back(std::move(to_game.write));
        }
        for (std::size_t g = 0; g < inputs.size(); ++g) {
            EXPECT_EQ(send(inputs[g].get(), long_game(rounds, g % 2 == 1 ? 2 : 1)), 0);
            inputs[g].reset();
        }
        for (const pid_t pid : games) EXPECT_TRUE(ends_as(wait_for(pid), std::nullopt));
    }

    void check_shared_log() const {
        const std::string log = log_text();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), '\n');
        const std::regex whole(long_game_log_line());
        std::map<std::string, int> healthy;  // each bet line of the healthy games, and how often it came
        for (const std::string_view line : split_lines(log)) {
            EXPECT_TRUE(std::regex_match(line.begin(), line.end(), whole)) << "a torn line: " << line;
            if (line.starts_with("BETAMOUNT") && line.ends_with(":1")) ++healthy[std::string(line)];
        }
        for (int r = 1; r <= rounds; ++r)
            EXPECT_EQ(healthy["BETAMOUNT" + std::to_string(r) + ":1"], pairs) << "bet " << r << " of a healthy game";
        EXPECT_EQ(count(log, "LOST RS.1\n") + count(log, "WON RS.10\n"), std::size_t{pairs} * rounds);
        EXPECT_GE(count(log, "CURRENT AMOUNT IN HAND"), std::size_t{pairs});
    }
};

TEST_F(GamesAtOnce, KeepEveryLineOfTheirSharedLogWhole) {
    // A cut record that another game's append overtakes is rare in one trial: five of them.
    for (int trial = 0; trial < 5; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        fs::remove(dir_ / "guess.txt");
        play_at_once();
        check_shared_log();
    }
}

}  // namespace
}  // namespace guessinggame
