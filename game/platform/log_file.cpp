// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// guess.txt's records, the same on every platform; how a record reaches the file is each
// platform's own.
#include "game/platform/log_file.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "game/platform/error.h"
#include "game/platform/interrupt.h"

namespace guessinggame {

log_file::log_file(const std::string& path, teller tell) : tell_(std::move(tell)) {
    if (const std::error_code error = open_file(path)) {
        error_ = error;
        tell_(error, "this game is not recorded");
    }
}

log_file::~log_file() { close_file(); }

void log_file::fail(std::error_code why, std::string_view consequence) {
    close_file();
    error_ = why;
    tell_(why, consequence);
}

std::streamsize log_file::xsputn(const char* s, std::streamsize n) {
    return record({s, static_cast<std::size_t>(n)}) ? n : 0;
}

std::streambuf::int_type log_file::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return record({&ch, 1}) ? c : traits_type::eof();
}

// Inline, as only record takes the lock, on the way of every record.
inline bool log_file::lock() {
    if (!locking_) return false;
    const lock_state state = try_lock();
    return state == lock_state::had || (state == lock_state::held && wait_for_lock());
}

bool log_file::wait_for_lock() {
    using clock = std::chrono::steady_clock;
    const auto started = clock::now();
    // Games that keep the lock busy wait for each other's records all game long, a little for
    // each: each record written since the last wait gives back some of the time for them.
    // (Counted here, not with each record, which is on the game's every round's way.)
    constexpr unsigned refill_most = others_budget_ms / others_per_record_ms;
    others_left_ = std::min<clock::duration>(
        others_left_ + std::min(records_since_wait_, refill_most) * std::chrono::milliseconds(others_per_record_ms),
        std::chrono::milliseconds(others_budget_ms));
    records_since_wait_ = 0;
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
        // for each, and the time no other program's. So it is for a record's first second, only
        // until an interruption, which nothing keeps waiting longer than the grace, and only as
        // long as the game's time for other games' records lasts: a program that holds the lock
        // and keeps writing would otherwise slow every record by up to a second.
        const long long size_now = file_size();
        const bool others_wrote = !cut_ && size_now >= 0 && size_now != size &&
                                  now - started < std::chrono::milliseconds(lock_budget_ms) &&
                                  others_left_ > clock::duration::zero();
        (others_wrote ? others_left_ : lock_left_) -= now - last;
        size = size_now;
        last = now;
        if (state != lock_state::held) return state == lock_state::had;
    }
}

bool log_file::record(std::string_view text) {
    const bool locked = is_open() && lock();
    // A log that failed is closed, and so is one whose game gave up the lock where writes
    // without it are not whole.
    if (!is_open()) return false;
    const std::error_code error = append(text);
    if (locked) unlock();
    if (!error) {
        ++records_since_wait_;
        return true;
    }
    fail(error, error == platform_error::stalled ? "the rest of this game, its closing line with it, is not recorded"
                                                 : "the rest of this game is not recorded");
    return false;
}

}  // namespace guessinggame
