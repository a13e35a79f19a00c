// SPDX-License-Identifier: MIT
// A write(2) that takes nothing: preloaded into the game (LD_PRELOAD), it makes each write to one
// descriptor return 0 with a stale errno, as a broken driver or file system might.
//   GUESS_WRITE_RETURNS_0  "stdout" for descriptor 1, or a file name such as "guess.txt" for a
//                          descriptor open on a file of that name
//   GUESS_WRITE_ERRNO      the errno that such a write leaves behind (0 when unset)
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using write_call = ssize_t (*)(int, const void*, size_t);

struct fault {
    std::string target;
    int stale_errno = 0;
    write_call next = nullptr;
};

// Read once, at load: the game's signal handler writes too, and must find it ready.
const fault& the_fault() {
    static const fault f = [] {
        fault made;
        if (const char* target = std::getenv("GUESS_WRITE_RETURNS_0")) made.target = target;
        if (const char* stale = std::getenv("GUESS_WRITE_ERRNO"))
            made.stale_errno = static_cast<int>(std::strtol(stale, nullptr, 10));
        made.next = reinterpret_cast<write_call>(dlsym(RTLD_NEXT, "write"));
        return made;
    }();
    return f;
}

[[maybe_unused]] const fault& loaded = the_fault();

// No allocation: the game's signal handler writes too.
bool faulty(const fault& f, int fd) noexcept {
    if (f.target.empty() || fd < 0) return false;
    if (f.target == "stdout") return fd == STDOUT_FILENO;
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
    const std::size_t want = f.target.size();
    return size > want && link[size - want - 1] == '/' && std::memcmp(link + size - want, f.target.data(), want) == 0;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buf, size_t n) {
    const fault& f = the_fault();
    if (n > 0 && faulty(f, fd)) {
        errno = f.stale_errno;
        return 0;
    }
    return f.next(fd, buf, n);
}
