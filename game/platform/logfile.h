// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// logfile: guess.txt opened for appending, each record reaching it whole or not at all.
#pragma once

#include <chrono>
#include <iosfwd>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>

namespace guessinggame {

// An unbuffered stream buffer over a file opened for appending, for records of a few lines:
// each write of the stream goes to the file in one write call (on POSIX systems, with more for
// the rest where one stops short), at its end, whatever other games append to the same file at
// the same time. A record that can be written only in part is taken out of the file again, so
// the file holds whole records, however full the disk. Where the file can be locked, each write
// and its taking out happen under the log's lock, one that games on every platform take alike,
// so that no other game's record lands between the two.
// A game waits for that lock one second at most, all its records together, and after an
// interruption no longer than the grace that the console's writes have. Before an
// interruption, a record's wait while the file changes is no wait for another program, for its
// first second: other games hold the lock a moment for each of their records, and a game waits
// for them as they write. Once that time is spent, the game tells once on `errors` that another
// program holds the lock, and waits for it no more; what it writes then is each platform's own
// (lock_given_up). On POSIX systems, where an O_APPEND write lands whole at the file's end, it
// writes the rest of the game without the lock; on Windows, where an append outside the lock
// can tear other games' records, it writes nothing more.
// From the first record that fails, nothing more is written: the file then reads as a game
// that was cut short. What went wrong is told once, in one line, on `errors`.
// On POSIX systems a FIFO is opened only while a reader has it open, and written to as a pipe
// is; a reader that goes away is a failed write (EPIPE), and after an interruption a reader that
// takes nothing more keeps the game waiting no longer than the console's does.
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

    [[nodiscard]] bool is_open() const noexcept { return native_ != nullptr; }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int_type overflow(int_type c) override;

private:
    // The open file, on each platform's terms: each platform's file defines it, and closes the
    // file when it goes.
    struct native;
    struct native_deleter {
        void operator()(native* state) const noexcept;
    };

    // What a try of the log's lock finds: had (to be given back with unlock), held by another
    // program for now, or none to be had on this file (a file system without locks).
    enum class lock_state { had, held, none };
    // How long a game waits for a lock that another program holds, all its records together,
    // before it gives up locking.
    static constexpr int lock_budget_ms = 1000;
    // How long a wait for it sleeps between tries.
    static constexpr int lock_retry_ms = 10;

    // Writes one record whole; false when it cannot, having told why unless the log had failed
    // already (at its opening, or at an earlier record).
    bool record(std::string_view text);
    // Takes the log's lock, unless this game has given up on it: true once had.
    bool lock();
    // Waits for the log's lock that another program holds, within what is left of the game's
    // time for it (a stretch in which the file changed was other games' records, and costs none
    // of it, in a record's first second and before an interruption): true once had. When that
    // time is spent, the game gives up locking (lock_given_up).
    bool wait_for_lock();
    void tell(std::string_view reason, std::string_view consequence);

    // What each platform does with the file.
    // Opens path for appending records, creating it if need be; why it cannot, if it cannot.
    [[nodiscard]] std::error_code open_file(const std::string& path);
    // Appends text to the open file whole. If it cannot, what it wrote of it is taken out of
    // the file again, and it says why: platform_error::stalled for a reader that took nothing
    // more after an interruption, within the grace that the console's writes have too.
    [[nodiscard]] std::error_code append(std::string_view text);
    // Tells that another program holds the lock, once the game has given up waiting for it, and
    // what is then written: the rest of the game without the lock, or (closing the log) nothing.
    void lock_given_up();
    // One try of the log's lock, which never waits.
    [[nodiscard]] lock_state try_lock() noexcept;
    // The file's size now, which every record that another game writes changes; -1 where it
    // cannot be told.
    [[nodiscard]] long long file_size() noexcept;
    void unlock() noexcept;
    // Sleeps for ms milliseconds, or until an interruption is caught, if none has been yet.
    static void pause(int ms) noexcept;

    std::string path_;
    std::ostream& errors_;
    std::unique_ptr<native, native_deleter> native_;  // null while the log is not open
    // false once another program has kept the lock too long
    bool locking_ = true;
    // What is left of the game's time for waiting for another program's lock, cut to the grace
    // once an interruption is seen (cut_).
    std::chrono::steady_clock::duration lock_left_ = std::chrono::milliseconds(lock_budget_ms);
    bool cut_ = false;
};

}  // namespace guessinggame
