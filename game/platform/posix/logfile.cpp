// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// guess.txt on POSIX systems: a descriptor opened with O_APPEND, so that each write lands at
// the end of the file, whoever else appends; each record written under a record lock.
#include "game/platform/logfile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "game/platform/error.h"
#include "game/platform/interrupt.h"
#include "game/platform/posix/interrupt_waits.h"

namespace guessinggame {

namespace {

// The log's lock: an exclusive lock of the one byte at 2^63 - 2, far past any end the file will
// have, so that readers of the file are never kept from it. It is that byte because the Windows
// build locks it with LockFileEx, and Wine keeps such a lock as a POSIX record lock of the same
// byte: games of both builds in one folder, under Wine too, exclude each other. An
// open-file-description lock, so that it belongs to this descriptor alone; where the system has
// none (EINVAL), a process-wide record lock of the same byte.
constexpr off_t lock_byte = 0x7FFFFFFFFFFFFFFE;

struct flock lock_request(short type) noexcept {
    struct flock request {};
    request.l_type = type;
    request.l_whence = SEEK_SET;
    request.l_start = lock_byte;
    request.l_len = 1;
    return request;
}

// F_OFD_SETLK, or F_SETLK once the system has said it has no open-file-description locks. Two
// of these come with every record: the system call is made directly, as the C library's fcntl
// costs more than the rest of a record's way to the file.
int set_lock(int fd, short type) noexcept {
    static long command = F_OFD_SETLK;
    struct flock request = lock_request(type);
    const long rc = syscall(SYS_fcntl, fd, command, &request);
    if (rc == 0 || errno != EINVAL || command != F_OFD_SETLK) return static_cast<int>(rc);
    command = F_SETLK;
    return static_cast<int>(syscall(SYS_fcntl, fd, command, &request));
}

// Takes the last `written` bytes out of the file again, if the file still ends with them.
void roll_back(int fd, std::size_t written) noexcept {
    // Appending leaves the offset just past the bytes written.
    const off_t end = lseek(fd, 0, SEEK_CUR);
    // fstat fails only for a descriptor that is not open: st then stays no regular file.
    struct stat st {};
    [[maybe_unused]] const int rc = fstat(fd, &st);
    if (end >= static_cast<off_t>(written) && S_ISREG(st.st_mode) && st.st_size == end) {
        [[maybe_unused]] const int cut = ftruncate(fd, end - static_cast<off_t>(written));
    }
}

}  // namespace

struct logfile::native {
    int fd;
};

// The file is closed as it goes.
void logfile::native_deleter::operator()(native* state) const noexcept {
    close(state->fd);
    delete state;
}

std::error_code logfile::open_file(const std::string& path) {
    // Without O_NONBLOCK a FIFO with no reader would hold the game before its first word;
    // with it, such a FIFO fails to open (ENXIO). Once open, writes wait as usual.
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return errno_code(errno);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    native_.reset(new native{fd});
    return {};
}

logfile::lock_state logfile::try_lock() noexcept {
    if (set_lock(native_->fd, F_WRLCK) == 0) return lock_state::had;
    return errno == EAGAIN || errno == EACCES ? lock_state::held : lock_state::none;
}

void logfile::unlock() noexcept { set_lock(native_->fd, F_UNLCK); }

// O_APPEND puts each write at the file's end and writes it there whole, in one step: a record
// written without the lock still never tears another's.
void logfile::lock_given_up() { tell("another program holds its lock", "the rest of this game is written without it"); }

long long logfile::file_size() noexcept {
    // fstat fails only for a descriptor that is not open: st then stays no regular file.
    struct stat st {};
    [[maybe_unused]] const int rc = fstat(native_->fd, &st);
    return S_ISREG(st.st_mode) ? static_cast<long long>(st.st_size) : -1;
}

void logfile::pause(int ms) noexcept {
    // Before an interruption its wake pipe ends the sleep; after one the pipe stays readable.
    pollfd wake{interrupt::pending() ? -1 : interrupt::wake_fd(), POLLIN, 0};
    [[maybe_unused]] const int rc = poll(&wake, 1, ms);
}

std::error_code logfile::append(std::string_view text) {
    // One write for the whole record, so that it lands whole at the end of the file; one that
    // stops short is followed by one for the rest, which says why (EFBIG, ENOSPC). A write that
    // takes nothing found no room.
    const interrupt::written done =
        interrupt::write_all(native_->fd, text, std::numeric_limits<std::size_t>::max(), ENOSPC);
    if (done.error && done.size > 0) roll_back(native_->fd, done.size);
    return done.error;
}

}  // namespace guessinggame
