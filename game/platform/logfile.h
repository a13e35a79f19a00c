// SPDX-License-Identifier: MIT
// logfile: guess.txt opened for appending, each record reaching it whole or not at all.
#pragma once

#include <iosfwd>
#include <streambuf>
#include <string>
#include <string_view>

namespace guessinggame {

// An unbuffered stream buffer over a file opened for appending, for records of a few lines:
// each write of the stream goes to the file in one write call. A record that can be written only
// in part is taken out of the file again, while the file still ends with it, so the file holds
// whole records, however full the disk. From the first record that fails, nothing more is
// written: the file then reads as a game that was cut short. What went wrong is told once, in
// one line, on `errors`.
// A FIFO is opened only while a reader has it open, and written to as a pipe is; a reader that
// goes away is a failed write (EPIPE).
// On Windows lines end in CR LF in the file, as text files there do.
class logfile : public std::streambuf {
public:
    // Opens path for appending, creating it if need be. One that cannot be opened is told on
    // errors, and every write then fails.
    logfile(const std::string& path, std::ostream& errors);
    ~logfile() override;
    logfile(const logfile&) = delete;
    logfile& operator=(const logfile&) = delete;
    logfile(logfile&&) = delete;
    logfile& operator=(logfile&&) = delete;

    [[nodiscard]] bool is_open() const noexcept { return fd_ >= 0; }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int_type overflow(int_type c) override;

private:
    // Writes one record whole; false, having told why, when it cannot.
    bool record(std::string_view text);
    void tell(int error, std::string_view consequence);

    // What each platform does with the file.
    // Opens path for appending records, creating it if need be; -1, with errno set, if it cannot.
    [[nodiscard]] static int open_file(const std::string& path) noexcept;
    static void close_file(int fd) noexcept;
    // Appends text to the file on fd whole. If it cannot, what it wrote of it is taken out of
    // the file again, while the file still ends with it, and error says why: false.
    [[nodiscard]] static bool append(int fd, std::string_view text, int& error);

    std::string path_;
    std::ostream& errors_;
    int fd_;
};

}  // namespace guessinggame
