// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// proc_state: what Linux's /proc tells of a process or a thread, for tests that wait on it.
#pragma once

#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

namespace guessinggame {

// The calling thread's id, as /proc names it.
[[nodiscard]] inline pid_t thread_id() noexcept { return static_cast<pid_t>(syscall(SYS_gettid)); }

// The folder of /proc that tells of another process, or of a thread of this one. (An emulator
// answers for its own process's /proc/PID/stat, so a thread of the test is read by its task.)
[[nodiscard]] inline std::string proc_of(pid_t pid) { return "/proc/" + std::to_string(pid); }
[[nodiscard]] inline std::string proc_of_thread(pid_t tid) { return "/proc/self/task/" + std::to_string(tid); }

// What a process or thread is doing, from its folder of /proc.
struct proc_state {
    char state = 0;                   // 'S' asleep in a wait that a signal may end, 'T' stopped, 'Z' ended...; 0: gone
    std::chrono::microseconds cpu{};  // the processor time taken, user and system, in the system's ticks
    std::string wchan;                // the kernel function it sleeps in: "pipe_write", "poll"...
};

[[nodiscard]] inline proc_state state_of(const std::string& proc) {
    proc_state got;
    std::ifstream stat_file(proc + "/stat");
    const std::string stat{std::istreambuf_iterator<char>(stat_file), {}};
    // The command's name, in parentheses, may hold anything: the fields follow its last ')'.
    const std::size_t name_end = stat.rfind(") ");
    if (name_end == std::string::npos) return got;
    std::istringstream fields(stat.substr(name_end + 2));
    std::string field;
    fields >> got.state;
    for (int k = 4; k <= 13; ++k) fields >> field;
    long long user = 0;
    long long system = 0;
    fields >> user >> system;
    got.cpu = std::chrono::microseconds((user + system) * 1000000 / sysconf(_SC_CLK_TCK));
    std::ifstream(proc + "/wchan") >> got.wchan;
    return got;
}

// Whether the process or thread sleeps in a wait that a signal may end: a thread that tries
// again and again is running, or ready to, and is never seen so.
[[nodiscard]] inline bool asleep(const std::string& proc) { return state_of(proc).state == 'S'; }

// Whether it sleeps in a kernel function whose name holds `where`: "pipe_write" for a write to a
// full pipe or FIFO, "pipe_read" for a read of an empty one, "poll" for a poll.
[[nodiscard]] inline bool waits_in(const std::string& proc, std::string_view where) {
    return state_of(proc).wchan.find(where) != std::string::npos;
}

// Whether a signal sent to the process or thread waits to be taken: one that it has neither
// taken yet nor blocks stays so only until it next runs.
[[nodiscard]] inline bool signal_waiting(const std::string& proc) {
    std::ifstream status(proc + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigPnd:") || line.starts_with("ShdPnd:"))
            if (line.find_first_not_of("0\t ", line.find(':') + 1) != std::string::npos) return true;
    return false;
}

// How many bytes the pipe that fd is an end of holds, and whether that is all it can hold.
[[nodiscard]] inline int pipe_held(int fd) noexcept {
    int held = 0;
    return ioctl(fd, FIONREAD, &held) == 0 ? held : -1;
}
[[nodiscard]] inline bool pipe_full(int fd) noexcept { return pipe_held(fd) >= fcntl(fd, F_GETPIPE_SZ); }

}  // namespace guessinggame
