// SPDX-License-Identifier: MIT
// guess.txt on Windows: lines end in CR LF in the file, as text files there do.
#include "game/platform/logfile.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace guessinggame {

namespace {

// Takes the last `written` bytes out of the file again, if the file still ends with them.
void roll_back(int fd, long long written) noexcept {
    const long long end = _lseeki64(fd, 0, SEEK_CUR);
    if (end >= written && _filelengthi64(fd) == end) _chsize_s(fd, end - written);
}

}  // namespace

int logfile::open_file(const std::string& path) noexcept {
    return _open(path.c_str(), _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

void logfile::close_file(int fd) noexcept { _close(fd); }

bool logfile::append(int fd, std::string_view text, int& error) {
    std::string crlf;
    for (const char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    const int n = _write(fd, crlf.data(), static_cast<unsigned>(crlf.size()));
    if (n >= 0 && static_cast<std::size_t>(n) == crlf.size()) return true;
    error = n < 0 ? errno : ENOSPC;  // a short write to a file: no room for the rest
    if (n > 0) roll_back(fd, n);
    return false;
}

}  // namespace guessinggame
