// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// log_file: guess.txt opened for appending, each record reaching it whole or not at all.
#pragma once

#include <chrono>
#include <functional>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>

namespace guessinggame {

// An unbuffered stream buffer over a file opened for appending: each write of the stream is one
// record, which lands whole at the file's end, whatever other games append at the same time, or
// is taken out of the file again. Each record is written under a lock of the file that games on
// every platform take alike (log_lock.h). A game waits for a lock that another program holds
// lock_budget_ms at most in all its records, and no longer than interrupt::grace_ms after an
// interruption; then it goes on without the lock, or, where an append outside it may tear
// other games' records (Windows), writes nothing more. From a record that fails on, nothing more
// is written.
class log_file : public std::streambuf {
public:
    // Told, as it happens, what the player must hear of: why (the error, or
    // platform_error::lock_held) and what it means for the game's records.
    using teller = std::function<void(std::error_code why, std::string_view consequence)>;

    // Opens path for appending, creating it if need be; one that cannot be opened is told, and
    // every write then fails.
    log_file(const std::string& path, teller tell);
    ~log_file() override;
    log_file(const log_file&) = delete;
    log_file& operator=(const log_file&) = delete;
    log_file(log_file&&) = delete;
    log_file& operator=(log_file&&) = delete;

    [[nodiscard]] bool is_open() const noexcept { return fd_ >= 0; }

    // Why the log could not be opened or written, or (Windows) was given up; no error while it
    // is written.
    [[nodiscard]] std::error_code error() const noexcept { return error_; }

    // How long a game waits for a lock that another program holds, all its records together.
    static constexpr int lock_budget_ms = 1000;
    // How long a game's waits may last while other games' records are written, before they
    // count as waits for another program: at most this at a time, each record the game writes
    // giving back others_per_record_ms of it.
    static constexpr int others_budget_ms = 2000;
    static constexpr int others_per_record_ms = 10;

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int_type overflow(int_type c) override;

private:
    // What a try of the log's lock finds: had (to be given back with unlock), held by another
    // program for now, none to be had on this file (a file system without locks), or failed,
    // where a system whose appends are whole only under the lock refuses it for another reason:
    // the try has then failed the log.
    enum class lock_state { had, held, none, failed };
    // How long a wait for the lock sleeps between tries.
    static constexpr int lock_retry_ms = 10;

    // Writes one record whole; false when it cannot.
    bool record(std::string_view text);
    // Takes the log's lock, unless this game has given up on it: true once had.
    bool lock();
    // Waits for the lock that another program holds, within what is left of the game's time for
    // it: true once had. A stretch in which the file changed was other games' records, and costs
    // none of that time, in a record's first second, before an interruption and while the time
    // for other games' records lasts.
    bool wait_for_lock();
    // Fails the log: it is closed and nothing more is written.
    void fail(std::error_code why, std::string_view consequence);

    // What each platform does with the file.
    // Opens path for appending, creating it if need be; why it cannot, if it cannot.
    [[nodiscard]] std::error_code open_file(const std::string& path);
    void close_file() noexcept;
    // Appends text to the open file whole. If it cannot, what it wrote of it is taken out of the
    // file again, and it says why: platform_error::stalled for a reader that took nothing more
    // after an interruption, within the grace that the console's writes have too.
    [[nodiscard]] std::error_code append(std::string_view text) const;
    // What the game does once it has given up waiting for the lock: tells it, and writes the
    // rest of its records without it, or none.
    void lock_given_up();
    // One try of the log's lock, which never waits. One that failed has failed the log.
    [[nodiscard]] lock_state try_lock();
    void unlock() const noexcept;
    // The file's size now, which every record of another game changes; -1 where it cannot be told.
    [[nodiscard]] long long file_size() const noexcept;
    // Sleeps for ms milliseconds, or until an interruption is caught, if none has been yet.
    static void pause(int ms) noexcept;

    // The file's descriptor, the C runtime's on Windows, the page's handle of it in the browser;
    // -1 when not open.
    int fd_ = -1;
    teller tell_;
    std::error_code error_;
    bool locking_ = true;  // false once another program has kept the lock too long
    // What is left of the game's time for waiting for another program's lock, cut to the grace
    // once an interruption is seen (cut_).
    std::chrono::steady_clock::duration lock_left_ = std::chrono::milliseconds(lock_budget_ms);
    // What is left of the time for waiting while other games' records are written, as of the
    // last wait, and the records written since, which each give back some of it at the next.
    std::chrono::steady_clock::duration others_left_ = std::chrono::milliseconds(others_budget_ms);
    unsigned records_since_wait_ = 0;
    bool cut_ = false;
};

}  // namespace guessinggame
