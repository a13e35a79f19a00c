// SPDX-License-Identifier: MIT
// guess.txt's records, the same on every platform; how a record reaches the file is each
// platform's own.
#include "game/platform/logfile.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace guessinggame {

logfile::logfile(const std::string& path, std::ostream& errors) : path_(path), errors_(errors), fd_(open_file(path)) {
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
    int error = 0;
    if (append(fd_, text, error)) return true;
    close_file(fd_);
    fd_ = -1;
    tell(error, "the rest of this game is not recorded");
    return false;
}

}  // namespace guessinggame
