// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// waiting_thread: for tests on Linux, whether a thread waits asleep, told without timing it.
#pragma once

#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace guessinggame {

// The calling thread's id, as /proc names it.
[[nodiscard]] inline pid_t thread_id() noexcept { return static_cast<pid_t>(syscall(SYS_gettid)); }

// Whether thread tid of this process is asleep in a wait that a signal may end (state S): a
// thread that tries again and again is running, or ready to, and is never seen so.
[[nodiscard]] inline bool asleep(pid_t tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The state follows the command's name, which is in parentheses and may hold anything.
    const auto name_end = line.rfind(')');
    return name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] == 'S';
}

// Whether the pipe whose reading end is fd holds all it can.
[[nodiscard]] inline bool pipe_full(int fd) noexcept {
    int held = 0;
    return ioctl(fd, FIONREAD, &held) == 0 && held >= fcntl(fd, F_GETPIPE_SZ);
}

// Waits until happened() holds, looking every millisecond, for a generous 30 s at most, which
// no load makes an event take: whether it held.
template <class Event>
[[nodiscard]] bool eventually(Event happened) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!happened()) {
        if (std::chrono::steady_clock::now() >= limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace guessinggame
