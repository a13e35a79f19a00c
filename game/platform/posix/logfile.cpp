// SPDX-License-Identifier: MIT
// guess.txt on POSIX systems: a descriptor opened with O_APPEND, so that each write lands at
// the end of the file, whoever else appends; each record written under flock(2).
#include "game/platform/logfile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "game/platform/interrupt.h"
#include "game/platform/posix/wait.h"

namespace guessinggame {

namespace {

// An exclusive lock of the file for the length of one record, its write and, should it fail,
// its taking out: another game that appends to the same file waits for it, so its record never
// lands between the two. A file that cannot be locked (a file system without locks, or an
// interruption while another game holds the lock) is written unlocked, as it would be anyway.
class record_lock {
public:
    explicit record_lock(int fd) noexcept
        : fd_(fd), locked_(interrupt::retry([fd] { return flock(fd, LOCK_EX); }, interrupt::pending) == 0) {}
    ~record_lock() {
        if (locked_) flock(fd_, LOCK_UN);
    }
    record_lock(const record_lock&) = delete;
    record_lock& operator=(const record_lock&) = delete;
    record_lock(record_lock&&) = delete;
    record_lock& operator=(record_lock&&) = delete;

private:
    int fd_;
    bool locked_;
};

// Takes the last `written` bytes out of the file again, if the file still ends with them.
void roll_back(int fd, std::size_t written) noexcept {
    // Appending leaves the offset just past the bytes written.
    const off_t end = lseek(fd, 0, SEEK_CUR);
    struct stat st {};
    if (end >= static_cast<off_t>(written) && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == end) {
        [[maybe_unused]] const int rc = ftruncate(fd, end - static_cast<off_t>(written));
    }
}

}  // namespace

logfile::handle logfile::open_file(const std::string& path) noexcept {
    // Without O_NONBLOCK a FIFO with no reader would hold the game before its first word;
    // with it, such a FIFO fails to open (ENXIO). Once open, writes wait as usual.
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        const int flags = fcntl(fd, F_GETFL);
        if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return fd;
}

void logfile::close_file(handle file) noexcept { close(static_cast<int>(file)); }

int logfile::append(handle file, std::string_view text) {
    const int fd = static_cast<int>(file);
    const record_lock lock(fd);
    std::size_t written = 0;
    int error = 0;
    while (written < text.size()) {
        // The game is ending: a reader that takes nothing more keeps it waiting no longer.
        if (interrupt::pending() && !interrupt::ready(fd, POLLOUT, interrupt::grace_ms)) {
            error = stalled;
            break;
        }
        // A write that an interruption ended goes round again, to give way or to go on. A write
        // that stops short is followed by one for the rest, which says why (EFBIG, ENOSPC).
        const ssize_t n = interrupt::retry([&] { return write(fd, text.data() + written, text.size() - written); },
                                           interrupt::pending);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
    }
    if (error != 0 && written > 0) roll_back(fd, written);
    return error;
}

}  // namespace guessinggame
