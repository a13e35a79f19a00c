// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// Writes a 512 MiB log of 100 players with the game's own log writer, then times
// `guessinggame --history` on it beside `wc -l` and a four-line awk script that sums each
// player's games, page cache warm, and sets its peak memory beside a one-line iostream program's.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/run.h"
#include "game/logic/gamelog.h"
#include "game/logic/play.h"

namespace {

namespace fs = std::filesystem;
using namespace bench;

// Games of 100 players until the file holds size bytes: deposits of 100 to 5000, up to 200
// rounds of stakes up to 100, one round in twenty won.
std::uint64_t write_log(const fs::path& path, std::uint64_t size) {
    std::ofstream file(path, std::ios::binary);
    std::mt19937_64 gen(512);
    std::uniform_int_distribution<int> player(1, 100);
    std::uniform_int_distribution<int> deposit(100, 5000);
    std::uniform_int_distribution<int> rounds(1, 200);
    std::uniform_int_distribution<int> draw(1, 20);
    std::uint64_t written = 0;
    std::uint64_t games = 0;
    while (written < size) {
        std::ostringstream batch;
        guessinggame::gamelog log(batch);
        for (int g = 0; g < 1000; ++g, ++games) {
            double balance = deposit(gen);
            log.header("Player" + std::to_string(player(gen)), 30, balance);
            const int count = rounds(gen);
            for (int r = 1; r <= count && balance > 0; ++r) {
                const double stake =
                    std::uniform_int_distribution<int>(1, static_cast<int>(std::min(balance, 100.0)))(gen);
                log.bet(r, stake);
                if (draw(gen) == 1) {
                    balance += guessinggame::play::payout * stake;
                    log.won(guessinggame::play::payout * stake, balance);
                } else {
                    balance -= stake;
                    log.lost(stake, balance);
                }
            }
            log.closing(balance);
        }
        const std::string text = batch.str();
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        written += text.size();
    }
    return games;
}

// The four-line awk script: each player's games, deposits, money left and net result.
constexpr const char* awk_script =
    "/^NAME:/ { name = substr($0, 6); games[name]++; first = 1; next }\n"
    "/^AMOUNT: RS\\./ && first { deposit[name] += substr($0, 12); first = 0; next }\n"
    "/^CURRENT AMOUNT IN HAND: RS\\./ { left[name] += substr($0, 28); next }\n"
    "END { for (p in games) print p, games[p], deposit[p], left[p], left[p] - deposit[p] }\n";

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<int> mib =
        argument(argc, argv, 512, "guessinggame_history_bench [MIB]   (the log's size in MiB, 512 if not given)");
    if (!mib) return 2;
    const fs::path dir = scratch("history_bench");
    const fs::path log = dir / "guess.txt";
    const std::uint64_t games = write_log(log, std::uint64_t{static_cast<unsigned>(*mib)} << 20);
    std::ofstream(dir / "sum.awk") << awk_script;
    const std::string file = log.string();

    const std::vector<std::vector<std::string>> programs = {
        {"wc", "-l", file},
        {"awk", "-f", (dir / "sum.awk").string(), file},
        {GUESSINGGAME_EXE, "--history", file},
    };
    // Side by side: each run of each program in turn, after one run each that warms the cache.
    constexpr int runs = 5;
    std::vector<std::vector<double>> times(programs.size());
    for (const auto& argv_of : programs)
        if (!run(argv_of, "", dir, false).ok) {
            std::cerr << "guessinggame_history_bench: " << argv_of[0] << " failed\n";
            return 1;
        }
    for (int k = 0; k < runs; ++k)
        for (std::size_t p = 0; p < programs.size(); ++p) times[p].push_back(run(programs[p], "", dir, false).seconds);
    // The peak memory in runs of their own, traced.
    long history_kib = 0;
    long hello_kib = 0;
    for (int k = 0; k < runs; ++k) {
        history_kib = std::max(history_kib, run(programs[2], "", dir).max_rss_kib);
        hello_kib = std::max(hello_kib, run({GUESSINGGAME_BASELINE_EXE}, "", dir).max_rss_kib);
    }

    const double wc = median(times[0]);
    const double awk = median(times[1]);
    const double history = median(times[2]);
    std::printf("--history on a log of %d MiB, %llu games of 100 players; medians of %d runs, cache warm\n", *mib,
                static_cast<unsigned long long>(games), runs);
    std::printf("  wc -l %.3f s, awk %.3f s, --history %.3f s\n", wc, awk, history);
    std::printf("  time against wc -l: %.2fx (at most 8x wanted)\n", history / wc);
    std::printf("  speed against awk: %.2fx faster (at least 10x wanted)\n", awk / history);
    std::printf("  peak memory: %ld KiB, one-line iostream program %ld KiB, ratio %.3f (at most 1.3 wanted)\n",
                history_kib, hello_kib, static_cast<double>(history_kib) / static_cast<double>(hello_kib));
    fs::remove_all(dir);
}
