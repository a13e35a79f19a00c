// SPDX-License-Identifier: MIT
// guess.txt on POSIX systems: a descriptor opened with O_APPEND, so that each write lands at
// the end of the file whole, whoever else appends.
#include "game/platform/logfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "game/platform/interrupt.h"

namespace guessinggame {

namespace {

// Takes the last `written` bytes out of the file again, if the file still ends with them.
void roll_back(int fd, ssize_t written) noexcept {
    // Appending leaves the offset just past the bytes written.
    const off_t end = lseek(fd, 0, SEEK_CUR);
    struct stat st {};
    if (end >= written && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == end) {
        [[maybe_unused]] const int rc = ftruncate(fd, end - written);
    }
}

}  // namespace

int logfile::open_file(const std::string& path) noexcept {
    // Without O_NONBLOCK a FIFO with no reader would hold the game before its first word;
    // with it, such a FIFO fails to open (ENXIO). Once open, writes wait as usual.
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        const int flags = fcntl(fd, F_GETFL);
        if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return fd;
}

void logfile::close_file(int fd) noexcept { close(fd); }

bool logfile::append(int fd, std::string_view text, int& error) {
    ssize_t n = -1;
    do {
        n = write(fd, text.data(), text.size());
        // A write that a signal interrupted before it wrote anything is tried again, unless
        // the game is being interrupted: then a FIFO's stalled reader keeps it no longer.
    } while (n < 0 && errno == EINTR && !interrupt::pending());
    error = n < 0 ? errno : 0;
    if (n >= 0 && static_cast<std::size_t>(n) < text.size()) {
        // Why the write stopped short is what writing the rest says (EFBIG, ENOSPC).
        const ssize_t more = write(fd, text.data() + n, text.size() - static_cast<std::size_t>(n));
        error = more < 0 ? errno : ENOSPC;
        if (more > 0) n += more;
    }
    if (n >= 0 && static_cast<std::size_t>(n) == text.size()) return true;
    if (n > 0) roll_back(fd, n);
    return false;
}

}  // namespace guessinggame
