// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// A write(2) that takes nothing: preloaded into the game (LD_PRELOAD), it makes each write to one
// descriptor return 0 with a stale errno, as a broken driver or file system might.
//   GUESS_WRITE_RETURNS_0  "stdout" for descriptor 1, or a file name such as "guess.txt" for a
//                          descriptor open on a file of that name
//   GUESS_WRITE_ERRNO      the errno that such a write leaves behind (0 when unset)
// It needs nothing of the C++ library, so that it loads into a game built with either one.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

using write_call = ssize_t (*)(int, const void*, size_t);

// Set once, as the library loads: the game's signal handler writes too, and must find them set.
const char* target = nullptr;
std::size_t target_size = 0;
int stale_errno = 0;
write_call next_write = nullptr;

[[gnu::constructor]] void load() {
    next_write = reinterpret_cast<write_call>(dlsym(RTLD_NEXT, "write"));
    target = std::getenv("GUESS_WRITE_RETURNS_0");  // NOLINT(concurrency-mt-unsafe): before main
    target_size = target != nullptr ? std::strlen(target) : 0;
    if (const char* stale = std::getenv("GUESS_WRITE_ERRNO"))  // NOLINT(concurrency-mt-unsafe)
        stale_errno = static_cast<int>(std::strtol(stale, nullptr, 10));
}

// No allocation: the game's signal handler writes too.
bool faulty(int fd) noexcept {
    if (target_size == 0 || fd < 0) return false;
    if (std::strcmp(target, "stdout") == 0) return fd == STDOUT_FILENO;
    char proc[32] = "/proc/self/fd/";
    char digits[16];
    std::size_t count = 0;
    for (int rest = fd; count == 0 || rest > 0; rest /= 10) digits[count++] = static_cast<char>('0' + rest % 10);
    std::size_t at = std::strlen(proc);
    while (count > 0) proc[at++] = digits[--count];
    proc[at] = '\0';
    char link[4096];
    const ssize_t n = readlink(proc, link, sizeof link);
    const std::size_t size = n > 0 ? static_cast<std::size_t>(n) : 0;
    return size > target_size && link[size - target_size - 1] == '/' &&
           std::memcmp(link + size - target_size, target, target_size) == 0;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buf, size_t n) {
    if (n > 0 && faulty(fd)) {
        errno = stale_errno;
        return 0;
    }
    return next_write(fd, buf, n);
}
