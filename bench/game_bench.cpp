// Plays a scripted game of many rounds through pipes and prints the time and, under callgrind,
// the user-space instructions a round costs, and the game's peak memory beside a program that
// prints one line through iostream.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A game of `rounds` rounds: stake 1 on 5 each time, then decline.
std::string script(int rounds) {
    std::string s = "\nBench\n30\n100000\n";
    for (int r = 1; r <= rounds; ++r) s += r < rounds ? "1\n5\ny\n" : "1\n5\nn\n";
    return s;
}

struct run_result {
    double seconds;
    long max_rss_kib;
};

// Runs argv in dir with input piped in and its output piped out and thrown away.
run_result run(const std::vector<std::string>& argv, const std::string& input, const fs::path& dir) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) std::exit(1);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, in[1]);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    const fs::path here = fs::current_path();
    fs::current_path(dir);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ) != 0) {
        std::perror(args[0]);
        std::exit(1);
    }
    fs::current_path(here);
    close(in[0]);
    close(out[1]);
    std::thread feeder([&] {
        for (std::size_t at = 0; at < input.size();) {
            const ssize_t n = write(in[1], input.data() + at, input.size() - at);
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        close(in[1]);
    });
    char buf[65536];
    while (read(out[0], buf, sizeof buf) > 0) {
    }
    close(out[0]);
    feeder.join();
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&fa);
    return {std::chrono::duration<double>(end - start).count(), use.ru_maxrss};
}

// The instruction total of a callgrind run, or -1 when valgrind is not there.
long long callgrind_total(const std::string& exe, const std::string& input, const fs::path& dir, const char* tag) {
    if (std::system("command -v valgrind >/dev/null 2>&1") != 0) return -1;
    const fs::path in = dir / (std::string("input-") + tag);
    const fs::path out = dir / (std::string("callgrind-") + tag);
    std::ofstream(in) << input;
    const std::string cmd = "cd '" + dir.string() + "' && valgrind --tool=callgrind --callgrind-out-file='" +
                            out.string() + "' '" + exe + "' < '" + in.string() + "' > /dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return -1;
    std::ifstream f(out);
    for (std::string line; std::getline(f, line);)
        if (line.rfind("summary:", 0) == 0) return std::stoll(line.substr(8));
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 2000;
    const fs::path dir = fs::temp_directory_path() / ("game_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string game = GUESSINGGAME_EXE;
    const std::string input = script(rounds);

    std::vector<double> times;
    long game_rss = 0;
    for (int k = 0; k < 7; ++k) {
        fs::remove(dir / "guess.txt");
        const run_result r = run({game}, input, dir);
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

    const long long many = callgrind_total(game, input, dir, "many");
    const long long one = callgrind_total(game, script(1), dir, "one");
    if (many < 0 || one < 0) {
        std::printf("  instructions per round: valgrind not found\n");
    } else {
        std::printf("  user-space instructions (callgrind): %lld for the whole game, %lld for one round\n", many, one);
        std::printf("  instructions per round: %.0f\n",
                    static_cast<double>(many - one) / static_cast<double>(rounds - 1));
    }
    fs::remove_all(dir);
}
