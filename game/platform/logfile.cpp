// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// guess.txt's records, the same on every platform; how a record reaches the file is each
// platform's own.
#include "game/platform/logfile.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "game/logic/tell.h"
#include "game/platform/error.h"
#include "game/platform/interrupt.h"

namespace guessinggame {

logfile::logfile(const std::string& path, std::ostream& errors) : path_(path), errors_(errors) {
    if (const std::error_code error = open_file(path)) tell(error.message(), "this game is not recorded");
}

logfile::~logfile() = default;

void logfile::tell(std::string_view reason, std::string_view consequence) {
    std::string why(reason);
    why += "; ";
    why += consequence;
    guessinggame::tell(errors_, path_, why);
}

std::streamsize logfile::xsputn(const char* s, std::streamsize n) {
    return record({s, static_cast<std::size_t>(n)}) ? n : 0;
}

std::streambuf::int_type logfile::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return record({&ch, 1}) ? c : traits_type::eof();
}

// Inline, as only record takes the lock, on the way of every record.
inline bool logfile::lock() {
    if (!locking_) return false;
    const lock_state state = try_lock();
    return state == lock_state::had || (state == lock_state::held && wait_for_lock());
}

bool logfile::wait_for_lock() {
    using clock = std::chrono::steady_clock;
    const auto started = clock::now();
    long long size = file_size();
    for (auto last = started;;) {
        // An interruption cuts what is left to the grace, from the moment it is seen.
        if (!cut_ && interrupt::pending()) {
            cut_ = true;
            lock_left_ = std::min<clock::duration>(lock_left_, std::chrono::milliseconds(interrupt::grace_ms));
        }
        if (lock_left_ <= clock::duration::zero()) {
            locking_ = false;
            lock_given_up();
            return false;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(lock_left_).count();
        pause(static_cast<int>(std::min<decltype(left)>(left, lock_retry_ms)));
        const lock_state state = try_lock();
        const auto now = clock::now();
        // A file that changed meanwhile had records of other games written: the lock was theirs
        // for each, and the time no other program's. So it is for a record's first second, and
        // only until an interruption, which nothing keeps waiting longer than the grace.
        const long long size_now = file_size();
        const bool others_wrote =
            !cut_ && size_now >= 0 && size_now != size && now - started < std::chrono::milliseconds(lock_budget_ms);
        if (!others_wrote) lock_left_ -= now - last;
        size = size_now;
        last = now;
        if (state != lock_state::held) return state == lock_state::had;
    }
}

bool logfile::record(std::string_view text) {
    const bool locked = is_open() && lock();
    // A log that failed is closed, and so is one whose game gave up the lock where writes
    // without it are not whole.
    if (!is_open()) return false;
    const std::error_code error = append(text);
    if (locked) unlock();
    if (!error) return true;
    native_.reset();
    tell(error.message(), error == platform_error::stalled
                              ? "the rest of this game, its closing line with it, is not recorded"
                              : "the rest of this game is not recorded");
    return false;
}

}  // namespace guessinggame
