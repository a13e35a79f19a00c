// SPDX-License-Identifier: MIT
// Plays scripted games through pipes and prints what a round costs: wall time, user-space
// instructions (callgrind), write calls (strace), and the game's peak memory beside a program
// that prints one line through iostream.
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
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
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A game of `rounds` rounds: stake 1 on 5 each time, then decline. Zero rounds registers and
// ends at the first stake prompt: what every game costs apart from its rounds.
std::string script(int rounds) {
    std::string s = "\nBench\n30\n100000\n";
    for (int r = 1; r <= rounds; ++r) s += r < rounds ? "1\n5\ny\n" : "1\n5\nn\n";
    return s;
}

struct run_result {
    bool ok = false;
    double seconds = 0;
    long max_rss_kib = 0;
};

// Writes all of text to fd; false once the reader is gone.
bool put(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The peak resident memory of a stopped process, from /proc: its own, whatever the process
// that started it held.
long peak_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// Waits for a child started under PTRACE_TRACEME, reading its peak memory as it exits.
// (wait4's figure would count the memory of this process too: a child counts what it held
// when it called exec.)
long traced_wait(pid_t pid, int& status) {
    long peak = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return 0;  // stopped at its exec
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT);
    int deliver = 0;
    for (;;) {
        ptrace(PTRACE_CONT, pid, nullptr, deliver);
        if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return peak;
        deliver = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8)))
            peak = peak_kib(pid);
        else
            deliver = WSTOPSIG(status);  // the child's own signal, passed on
    }
}

// Runs argv (looked up on PATH, without a shell) in dir with what feed writes piped in; its
// output and errors go to a pipe that is read and thrown away. The feed is written as the
// program reads, so a large input need not be held in memory. With traced, its peak memory
// is measured.
run_result run(const std::vector<std::string>& argv, const std::function<void(int)>& feed, const fs::path& dir,
               bool traced = true) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return {};
    std::vector<std::string> words = argv;  // exec takes non-const strings
    std::vector<char*> args;
    args.reserve(words.size() + 1);
    for (auto& w : words) args.push_back(w.data());
    args.push_back(nullptr);
    const std::string where = dir.string();

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close_range(3, ~0U, 0);
        if (chdir(where.c_str()) != 0) _exit(127);
        if (traced) ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    if (pid < 0) {
        close(in[1]);
        close(out[0]);
        return {};
    }
    std::thread feeder([&] {
        feed(in[1]);
        close(in[1]);
    });
    std::thread drain([&] {
        std::vector<char> buf(65536);
        while (read(out[0], buf.data(), buf.size()) > 0) {
        }
        close(out[0]);
    });
    int status = 0;
    const long peak = traced ? traced_wait(pid, status) : 0;
    if (!traced) waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    feeder.join();
    drain.join();
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, std::chrono::duration<double>(end - start).count(), peak};
}

run_result run(const std::vector<std::string>& argv, const std::string& input, const fs::path& dir,
               bool traced = true) {
    return run(
        argv, [&](int fd) { put(fd, input); }, dir, traced);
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

// A whole positive number, or nothing.
std::optional<int> positive(std::string_view text) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc{} || end != text.data() + text.size() || n <= 0) return std::nullopt;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<int> given = 2000;
    if (argc > 1) given = positive(argv[1]);
    if (argc > 2 || !given) {
        std::cerr << "usage: game_bench [ROUNDS]   (ROUNDS a positive whole number, 2000 if not given)\n";
        return 2;
    }
    const int rounds = *given;
    const fs::path dir = fs::temp_directory_path() / ("game_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string game = GUESSINGGAME_EXE;
    const std::string input = script(rounds);

    std::vector<double> times;
    long game_rss = 0;
    for (int k = 0; k < 7; ++k) {
        fs::remove(dir / "guess.txt");
        const run_result r = run({game}, input, dir);
        if (!r.ok) {
            std::cerr << "game_bench: the game did not finish a game\n";
            return 1;
        }
        times.push_back(r.seconds);
        game_rss = std::max(game_rss, r.max_rss_kib);
    }
    std::sort(times.begin(), times.end());
    long hello_rss = 0;
    for (int k = 0; k < 7; ++k) hello_rss = std::max(hello_rss, run({BASELINE_EXE}, "", dir).max_rss_kib);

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
