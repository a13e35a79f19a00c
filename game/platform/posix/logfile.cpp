// SPDX-License-Identifier: MIT
#include "game/platform/logfile.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include "game/platform/interrupt.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace guessinggame {

namespace {

// Opens path for appending records, creating it if need be; -1, with errno set, when it cannot.
int open_for_records(const std::string& path) noexcept {
#ifdef _WIN32
    return _open(path.c_str(), _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
#else
    // Without O_NONBLOCK a FIFO with no reader would hold the game before its first word;
    // with it, such a FIFO fails to open (ENXIO). Once open, writes wait as usual.
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        const int flags = fcntl(fd, F_GETFL);
        if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return fd;
#endif
}

void close_file(int fd) noexcept {
#ifdef _WIN32
    _close(fd);
#else
    close(fd);
#endif
}

}  // namespace

logfile::logfile(const std::string& path, std::ostream& errors)
    : path_(path), errors_(errors), fd_(open_for_records(path)) {
    if (fd_ < 0) tell(errno, "this game is not recorded");
}

logfile::~logfile() {
    if (fd_ >= 0) close_file(fd_);
}

void logfile::tell(int error, std::string_view consequence) {
    std::string line = "guessinggame: ";
    line += path_;
    line += ": ";
    line += std::strerror(error);
    line += "; ";
    line += consequence;
    line += '\n';
    errors_ << line << std::flush;
}

std::streamsize logfile::xsputn(const char* s, std::streamsize n) {
    return record({s, static_cast<std::size_t>(n)}) ? n : 0;
}

std::streambuf::int_type logfile::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return record({&ch, 1}) ? c : traits_type::eof();
}

bool logfile::record(std::string_view text) {
    if (fd_ < 0) return false;
#ifdef _WIN32
    crlf_.clear();
    for (const char c : text) {
        if (c == '\n') crlf_ += '\r';
        crlf_ += c;
    }
    text = crlf_;
    const int n = _write(fd_, text.data(), static_cast<unsigned>(text.size()));
    const int error = n < 0 ? errno : ENOSPC;  // a short write to a file: no room for the rest
#else
    ssize_t n = -1;
    do {
        n = write(fd_, text.data(), text.size());
        // A write that a signal interrupted before it wrote anything is tried again, unless
        // the game is being interrupted: then a FIFO's stalled reader keeps it no longer.
    } while (n < 0 && errno == EINTR && !interrupt::pending());
    int error = n < 0 ? errno : 0;
    if (n >= 0 && static_cast<std::size_t>(n) < text.size()) {
        // Why the write stopped short is what writing the rest says (EFBIG, ENOSPC).
        const ssize_t more = write(fd_, text.data() + n, text.size() - static_cast<std::size_t>(n));
        error = more < 0 ? errno : ENOSPC;
        if (more > 0) n += more;
    }
#endif
    if (n >= 0 && static_cast<std::size_t>(n) == text.size()) return true;
    if (n > 0) roll_back(n);
    close_file(fd_);
    fd_ = -1;
    tell(error, "the rest of this game is not recorded");
    return false;
}

void logfile::roll_back(long long written) const noexcept {
#ifdef _WIN32
    const long long end = _lseeki64(fd_, 0, SEEK_CUR);
    if (end >= written && _filelengthi64(fd_) == end) _chsize_s(fd_, end - written);
#else
    // Appending leaves the offset just past the bytes written.
    const off_t end = lseek(fd_, 0, SEEK_CUR);
    struct stat st {};
    if (end >= written && fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == end) {
        [[maybe_unused]] const int rc = ftruncate(fd_, end - written);
    }
#endif
}

}  // namespace guessinggame
