// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// Writes a 512 MiB log of 100 players with the game's own log writer, then times
// `guessinggame --history` on it beside `wc -l`, a four-line awk script that sums each
// player's games and, when one is given, another build of the game, page cache warm, and sets
// its peak memory beside a one-line iostream program's; then its peak memory on logs of a
// million players and of long names, and its time on names that all collide in std::hash
// beside as many plain ones.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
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
#include "game/logic/log_records.h"
#include "game/logic/log_writer.h"
#include "game/logic/play.h"
#include "game/testing/colliding_names.h"

namespace {

namespace fs = std::filesystem;
using namespace bench;
using guessinggame::label_of;
using guessinggame::log_record;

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
        guessinggame::log_writer log(batch);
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

// One game of each name, a round lost: the log of as many players as names.
void write_players(const fs::path& path, const std::vector<std::string>& names) {
    std::ofstream file(path, std::ios::binary);
    std::ostringstream batch;
    guessinggame::log_writer log(batch);
    for (const std::string& name : names) {
        log.header(name, 30, 500);
        log.bet(1, 100);
        log.lost(100, 400);
        log.closing(400);
        if (batch.tellp() > (1 << 20)) {
            file << batch.str();
            batch.str({});
        }
    }
    file << batch.str();
}

// A label as an awk pattern: its point escaped.
std::string pattern(std::string_view label) {
    std::string out = "/^";
    for (const char c : label) out += c == '.' ? std::string("\\.") : std::string(1, c);
    return out + "/";
}

// The four-line awk script: each player's games, deposits, money left and net result, the
// labels as the game writes them.
std::string awk_script() {
    const auto rest = [](log_record r) { return std::to_string(label_of(r).size() + 1); };
    return pattern(label_of(log_record::name)) + " { name = substr($0, " + rest(log_record::name) +
           "); games[name]++; first = 1; next }\n" + pattern(label_of(log_record::balance)) +
           " && first { deposit[name] += substr($0, " + rest(log_record::balance) + "); first = 0; next }\n" +
           pattern(label_of(log_record::closing)) + " { left[name] += substr($0, " + rest(log_record::closing) +
           "); next }\n" + "END { for (p in games) print p, games[p], deposit[p], left[p], left[p] - deposit[p] }\n";
}

// The first line that a program, looked up on PATH, writes to its standard output or errors.
std::string first_line_of(std::vector<std::string> argv) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close_range(3, ~0U, 0);
        std::vector<char*> args;  // exec takes non-const strings
        args.reserve(argv.size() + 1);
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    std::string said;
    std::vector<char> buf(4096);
    while (pid > 0) {
        const ssize_t n = read(out[0], buf.data(), buf.size());
        if (n <= 0) break;
        said.append(buf.data(), static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return said.substr(0, said.find('\n'));
}

// Which awk the benchmark runs: where PATH finds it, every link followed, and what it says of
// its version (`-W version`, which mawk and gawk take).
std::string which_awk() {
    std::string where = "awk not found on PATH";
    const char* const path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path awk = fs::path(dir.empty() ? "." : dir) / "awk";
        if (access(awk.c_str(), X_OK) == 0) {
            std::error_code ec;
            const fs::path real = fs::canonical(awk, ec);
            where = (ec ? awk : real).string();
            break;
        }
    }
    const std::string version = first_line_of({"awk", "-W", "version"});
    return where + (version.empty() ? std::string(", which tells no version") : ", " + version);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

constexpr int runs = 5;

// The median time of runs of each program, in turn, after a run of each that warms the cache:
// nothing when one fails.
std::optional<std::vector<double>> side_by_side(const std::vector<std::vector<std::string>>& programs,
                                                const fs::path& dir) {
    std::vector<std::vector<double>> times(programs.size());
    for (const auto& argv_of : programs)
        if (!run(argv_of, "", dir, false).ok) {
            std::cerr << "guessinggame_history_bench: " << argv_of[0] << " failed\n";
            return std::nullopt;
        }
    for (int k = 0; k < runs; ++k)
        for (std::size_t p = 0; p < programs.size(); ++p) times[p].push_back(run(programs[p], "", dir, false).seconds);
    std::vector<double> medians(times.size());
    std::transform(times.begin(), times.end(), medians.begin(), median);
    return medians;
}

// The largest peak memory of runs of argv, traced, in KiB.
long peak_memory(const std::vector<std::string>& argv, const fs::path& dir) {
    long kib = 0;
    for (int k = 0; k < 3; ++k) kib = std::max(kib, run(argv, "", dir).max_rss_kib);
    return kib;
}

// --history's peak memory on a log of names, beside what it may take: twice the names' bytes,
// 160 bytes a player and 16 MiB.
void players_memory(const char* what, const std::vector<std::string>& names, const fs::path& dir) {
    const fs::path log = dir / "players.txt";
    write_players(log, names);
    std::uint64_t bytes = 0;
    for (const std::string& n : names) bytes += n.size();
    const double bound_mib =
        (2.0 * static_cast<double>(bytes) + 160.0 * static_cast<double>(names.size())) / 1048576 + 16;
    const long kib = peak_memory({GUESSINGGAME_EXE, "--history", log.string()}, dir);
    std::printf("  %s (%.0f MB log): peak memory %.1f MiB, at most %.1f MiB wanted\n", what,
                static_cast<double>(fs::file_size(log)) / 1e6, static_cast<double>(kib) / 1024, bound_mib);
    fs::remove(log);
}

}  // namespace

int main(int argc, char** argv) {
    // The log's size, and another build of the game to time beside this one (the same tree
    // without a change, say), in the same runs.
    const std::optional<int> mib = argc > 1 ? positive(argv[1]) : 512;
    if (argc > 3 || !mib) {
        (void)std::fputs(
            "usage: guessinggame_history_bench [MIB [GUESSINGGAME]]   (the log's size in MiB, 512 if not given; "
            "another build of the game, timed beside this one)\n",
            stderr);
        return 2;
    }
    const std::optional<std::string> other =
        argc > 2 ? std::optional<std::string>(fs::absolute(argv[2]).string()) : std::nullopt;
    const fs::path dir = scratch("history_bench");
    const fs::path log = dir / "guess.txt";
    const std::uint64_t games = write_log(log, std::uint64_t{static_cast<unsigned>(*mib)} << 20);
    std::ofstream(dir / "sum.awk") << awk_script();
    const std::string file = log.string();

    // Side by side: each run of each program in turn.
    std::vector<std::vector<std::string>> programs = {
        {"wc", "-l", file},
        {"awk", "-f", (dir / "sum.awk").string(), file},
        {GUESSINGGAME_EXE, "--history", file},
    };
    if (other) programs.push_back({*other, "--history", file});
    const std::optional<std::vector<double>> times = side_by_side(programs, dir);
    if (!times) return 1;
    const long history_kib = peak_memory(programs[2], dir);
    const long hello_kib = peak_memory({GUESSINGGAME_BASELINE_EXE}, dir);
    fs::remove(log);

    const double wc = (*times)[0];
    const double awk = (*times)[1];
    const double history = (*times)[2];
    std::printf("--history on a log of %d MiB, %llu games of 100 players; medians of %d runs, cache warm\n", *mib,
                static_cast<unsigned long long>(games), runs);
    std::printf("  awk is %s\n", which_awk().c_str());
    std::printf("  wc -l %.3f s, awk %.3f s, --history %.3f s\n", wc, awk, history);
    if (other)
        std::printf("  %s --history %.3f s: this build takes %.1f%% less time (%.2fx as fast)\n", other->c_str(),
                    (*times)[3], 100 * (1 - history / (*times)[3]), (*times)[3] / history);
    std::printf("  time against wc -l: %.2fx (at most 8x wanted)\n", history / wc);
    std::printf("  speed against awk: %.2fx faster (at least 10x wanted)\n", awk / history);
    std::printf("  peak memory: %ld KiB, one-line iostream program %ld KiB, ratio %.3f (at most 1.3 wanted)\n",
                history_kib, hello_kib, static_cast<double>(history_kib) / static_cast<double>(hello_kib));

    // Many players: a million names of 8 bytes, and 200,000 of 1,018.
    std::printf("--history's memory by the player\n");
    std::vector<std::string> names;
    for (int n = 0; n < 1000000; ++n) {
        std::string name = std::to_string(n);
        names.push_back(std::string(8 - name.size(), 'P') + name);
    }
    players_memory("1,000,000 players of 8-byte names", names, dir);
    names.clear();
    for (int n = 0; n < 200000; ++n) {
        std::string name = std::to_string(n);
        names.push_back(std::string(1018 - name.size(), 'P') + name);
    }
    players_memory("200,000 players of 1,018-byte names", names, dir);

    // Names that all collide in libstdc++'s std::hash, as games can plant them, beside plain ones.
    constexpr std::size_t crafted_count = 160000;
    const std::vector<std::string> crafted = guessinggame::libstdcxx_hash::colliding(crafted_count);
    names.clear();
    for (std::size_t n = 0; n < crafted_count; ++n) {
        std::string name = std::to_string(n);
        names.push_back(std::string(16 - name.size(), 'P') + name);
    }
    write_players(dir / "crafted.txt", crafted);
    write_players(dir / "plain.txt", names);
    const std::optional<std::vector<double>> name_times =
        side_by_side({{GUESSINGGAME_EXE, "--history", (dir / "crafted.txt").string()},
                      {GUESSINGGAME_EXE, "--history", (dir / "plain.txt").string()}},
                     dir);
    if (!name_times) return 1;
    std::printf(
        "--history on %zu names of 16 bytes: colliding in std::hash %.3f s, plain %.3f s, ratio %.2f "
        "(at most 3 wanted)\n",
        crafted_count, (*name_times)[0], (*name_times)[1], (*name_times)[0] / (*name_times)[1]);
    fs::remove_all(dir);
}
