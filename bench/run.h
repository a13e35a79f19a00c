// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// run: a benchmark's programs started as processes, fed through pipes, timed, their peak memory read.
#pragma once

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace bench {

namespace fs = std::filesystem;

struct run_result {
    bool ok = false;
    double seconds = 0;
    long max_rss_kib = 0;
};

// Writes all of text to fd; false once the reader is gone.
inline bool put(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The peak resident memory of a stopped process, from /proc: its own, whatever the process
// that started it held.
inline long peak_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// Waits for a child started under PTRACE_TRACEME, reading its peak memory as it exits.
// (wait4's figure would count the memory of this process too: a child counts what it held
// when it called exec.)
inline long traced_wait(pid_t pid, int& status) {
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
inline run_result run(const std::vector<std::string>& argv, const std::function<void(int)>& feed, const fs::path& dir,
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

inline run_result run(const std::vector<std::string>& argv, const std::string& input, const fs::path& dir,
                      bool traced = true) {
    return run(
        argv, [&](int fd) { put(fd, input); }, dir, traced);
}

// A whole positive number, or nothing: a benchmark's argument.
inline std::optional<int> positive(std::string_view text) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc{} || end != text.data() + text.size() || n <= 0) return std::nullopt;
    return n;
}

// The benchmark's one optional positive argument, fallback when not given; nothing, after the usage
// line on stderr, when it is not a positive whole number or more are given.
inline std::optional<int> argument(int argc, char** argv, int fallback, std::string_view usage) {
    std::optional<int> given = fallback;
    if (argc > 1) given = positive(argv[1]);
    if (argc > 2 || !given) {
        (void)std::fprintf(stderr, "usage: %.*s\n", static_cast<int>(usage.size()), usage.data());
        return std::nullopt;
    }
    return given;
}

// A fresh folder of the benchmark's own in the temporary folder, named for it and this process.
inline fs::path scratch(std::string_view name) {
    fs::path dir = fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

}  // namespace bench
