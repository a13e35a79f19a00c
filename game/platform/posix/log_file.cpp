// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// guess.txt on POSIX systems: a descriptor opened with O_APPEND, so that each write lands whole
// at the end of the file, whoever else appends; each record written under a record lock.
#include "game/platform/log_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "game/platform/error.h"
#include "game/platform/interrupt.h"
#include "game/platform/log_lock.h"
#include "game/platform/posix/interrupt_waits.h"

namespace guessinggame {

namespace {

// How the log's byte is locked: by an open-file-description lock where the system defines them,
// so that the lock belongs to this descriptor alone; else, as also once the system refuses
// those at run time (EINVAL), by a process-wide record lock of the same byte.
#if defined(F_OFD_SETLK) && !defined(GUESSINGGAME_NO_OFD_LOCKS)
int lock_command = F_OFD_SETLK;
#else
int lock_command = F_SETLK;
#endif

int set_lock(int fd, short type) noexcept {
    struct flock request {};
    request.l_type = type;
    request.l_whence = SEEK_SET;
    request.l_start = log_lock_start;
    request.l_len = log_lock_length;
    const auto lock = [&] { return fcntl(fd, lock_command, &request); };
    const int rc = interrupt::retry(lock, interrupt::pending);
    if (rc == 0 || errno != EINVAL || lock_command == F_SETLK) return rc;
    lock_command = F_SETLK;
    return interrupt::retry(lock, interrupt::pending);
}

// Takes the last `written` bytes out of the file again, if the file, `size` bytes long (-1 for
// no regular file), still ends with them.
void roll_back(int fd, std::size_t written, long long size) noexcept {
    // Appending leaves the offset just past the bytes written.
    const off_t end = lseek(fd, 0, SEEK_CUR);
    if (end >= static_cast<off_t>(written) && size == end) {
        [[maybe_unused]] const int cut = ftruncate(fd, end - static_cast<off_t>(written));
    }
}

}  // namespace

std::error_code log_file::open_file(const std::string& path) {
    // Without O_NONBLOCK a FIFO with no reader would hold the game before its first word;
    // with it, such a FIFO fails to open (ENXIO). Once open, writes wait as usual.
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return errno_code(errno);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    return {};
}

void log_file::close_file() noexcept {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

// A lock refused for any other reason (ENOLCK, say, on a file system without locks) leaves the
// game no worse off than no lock: every append still lands whole.
// Not const, as Windows's is not: there a refused lock fails the log.
log_file::lock_state log_file::try_lock() {  // NOLINT(readability-make-member-function-const)
    if (set_lock(fd_, F_WRLCK) == 0) return lock_state::had;
    return errno == EAGAIN || errno == EACCES ? lock_state::held : lock_state::none;
}

void log_file::unlock() const noexcept { set_lock(fd_, F_UNLCK); }

// O_APPEND puts each write at the file's end and writes it there whole, in one step: a record
// written without the lock still never tears another's.
void log_file::lock_given_up() { tell_(platform_error::lock_held, "the rest of this game is written without it"); }

long long log_file::file_size() const noexcept {
    // fstat fails only for a descriptor that is not open: st then stays no regular file.
    struct stat st {};
    [[maybe_unused]] const int rc = fstat(fd_, &st);
    return S_ISREG(st.st_mode) ? static_cast<long long>(st.st_size) : -1;
}

void log_file::pause(int ms) noexcept {
    // Before an interruption its wake pipe ends the sleep; after one the pipe stays readable.
    pollfd wake{interrupt::pending() ? -1 : interrupt::wake_fd(), POLLIN, 0};
    [[maybe_unused]] const int rc = poll(&wake, 1, ms);
}

std::error_code log_file::append(std::string_view text) const {
    // One write for the whole record, so that it lands whole at the end of the file; one that
    // stops short is followed by one for the rest, which says why (EFBIG, ENOSPC). A write that
    // takes nothing found no room.
    const interrupt::written done = interrupt::write_all(fd_, text, std::numeric_limits<std::size_t>::max(), ENOSPC);
    if (done.error && done.size > 0) roll_back(fd_, done.size, file_size());
    return done.error;
}

}  // namespace guessinggame
