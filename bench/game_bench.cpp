// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// Plays scripted games through pipes and prints what a round costs: wall time, user-space
// instructions (callgrind), write calls (strace), and the game's peak memory beside a program
// that prints one line through iostream.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/run.h"

namespace {

namespace fs = std::filesystem;
using namespace bench;

// A game of `rounds` rounds: stake 1 on 5 each time, then decline. Zero rounds registers and
// ends at the first stake prompt: what every game costs apart from its rounds.
std::string script(int rounds) {
    std::string s = "\nBench\n30\n100000\n";
    for (int r = 1; r <= rounds; ++r) s += r < rounds ? "1\n5\ny\n" : "1\n5\nn\n";
    return s;
}

std::string read_file(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// The instruction total of a callgrind run of a game, or nothing when valgrind is not there.
std::optional<long long> instructions(const std::string& game, int rounds, const fs::path& dir) {
    const fs::path out = dir / "callgrind.out";
    if (!run({"valgrind", "--tool=callgrind", "--callgrind-out-file=" + out.string(), game}, script(rounds), dir, false)
             .ok)
        return std::nullopt;
    const std::string text = read_file(out);
    const auto at = text.find("\nsummary:");
    if (at == std::string::npos) return std::nullopt;
    long long total = 0;
    const char* first = text.data() + at + 9;
    while (*first == ' ') ++first;
    if (std::from_chars(first, text.data() + text.size(), total).ec != std::errc{}) return std::nullopt;
    return total;
}

// The write calls of a game, from strace, or nothing when strace is not there.
std::optional<long long> writes(const std::string& game, int rounds, const fs::path& dir) {
    const fs::path out = dir / "strace.out";
    if (!run({"strace", "-f", "-e", "trace=write", "-o", out.string(), game}, script(rounds), dir, false).ok)
        return std::nullopt;
    const std::string text = read_file(out);
    long long calls = 0;
    for (std::size_t at = text.find("write("); at != std::string::npos; at = text.find("write(", at + 1)) ++calls;
    return calls;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<int> given =
        argument(argc, argv, 2000, "guessinggame_bench [ROUNDS]   (ROUNDS a positive whole number, 2000 if not given)");
    if (!given) return 2;
    const int rounds = *given;
    const fs::path dir = scratch("game_bench");
    const std::string game = GUESSINGGAME_EXE;
    const std::string input = script(rounds);

    std::vector<double> times;
    long game_rss = 0;
    for (int k = 0; k < 7; ++k) {
        fs::remove(dir / "guess.txt");
        const run_result r = run({game}, input, dir);
        if (!r.ok) {
            std::cerr << "guessinggame_bench: the game did not finish a game\n";
            return 1;
        }
        times.push_back(r.seconds);
        game_rss = std::max(game_rss, r.max_rss_kib);
    }
    std::sort(times.begin(), times.end());
    long hello_rss = 0;
    for (int k = 0; k < 7; ++k) hello_rss = std::max(hello_rss, run({GUESSINGGAME_BASELINE_EXE}, "", dir).max_rss_kib);

    std::printf("game of %d rounds through pipes, 7 runs\n", rounds);
    std::printf("  wall time per round: median %.2f us, best %.2f us\n", times[3] / rounds * 1e6,
                times[0] / rounds * 1e6);
    std::printf("  peak memory: game %ld KiB, one-line iostream program %ld KiB, ratio %.3f\n", game_rss, hello_rss,
                static_cast<double>(game_rss) / static_cast<double>(hello_rss));

    // Floods of 256 MiB: a name line, a number at the deposit prompt, and NUL bytes with no line
    // feed until the input ends. The game keeps a bounded part of each.
    const struct {
        const char* what;
        const char* before;
        char fill;
        const char* after;
    } floods[] = {
        {"name line", "\n", 'n', "\n30\n500\n"},
        {"number at the deposit", "\nBench\n30\n", '9', "\n500\n"},
        {"NUL bytes", "\n", '\0', ""},
    };
    for (const auto& f : floods) {
        const auto feed = [&](int fd) {
            const std::string block(std::size_t{1} << 20, f.fill);
            bool open = put(fd, f.before);
            for (int k = 0; open && k < 256; ++k) open = put(fd, block);
            if (open) put(fd, f.after);
        };
        const run_result r = run({game}, feed, dir);
        std::printf("  peak memory after a 256 MiB %s: %ld KiB, ratio %.3f%s\n", f.what, r.max_rss_kib,
                    static_cast<double>(r.max_rss_kib) / static_cast<double>(hello_rss), r.ok ? "" : " (failed)");
    }

    // Per round: the difference from a game that ends before its first round.
    const auto many = instructions(game, rounds, dir);
    const auto none = instructions(game, 0, dir);
    if (many && none) {
        std::printf("  user-space instructions (callgrind): %lld for the game, %lld for a game of no round\n", *many,
                    *none);
        std::printf("  instructions per round: %.0f\n", static_cast<double>(*many - *none) / rounds);
    } else {
        std::printf("  instructions per round: valgrind not found\n");
    }

    // Write calls per round: a 600-round game against a 100-round one.
    const auto w600 = writes(game, 600, dir);
    const auto w100 = writes(game, 100, dir);
    if (w600 && w100)
        std::printf("  write calls per round (strace): %.2f (%lld for 600 rounds, %lld for 100)\n",
                    static_cast<double>(*w600 - *w100) / 500, *w600, *w100);
    else
        std::printf("  write calls per round: strace not found\n");
    fs::remove_all(dir);
}
