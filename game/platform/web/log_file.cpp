// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// guess.txt in the browser: a file of the origin's own storage that the page keeps, each record
// appended whole and stored before the game goes on, under a Web Lock that every tab of the page
// takes alike.
#include "game/platform/log_file.h"

#include "game/platform/error.h"
#include "game/platform/web/host.h"

namespace guessinggame {

std::error_code log_file::open_file(const std::string& path) {
    const int handle = web::log_open(path.c_str());
    if (handle < 0) return web::storage_code(-handle);
    fd_ = handle;
    return {};
}

void log_file::close_file() noexcept {
    if (fd_ >= 0) web::log_close(fd_);
    fd_ = -1;
}

// Not const, as Windows's is not: there a refused lock fails the log.
log_file::lock_state log_file::try_lock() {  // NOLINT(readability-make-member-function-const)
    switch (web::log_try_lock(fd_)) {
        case 0: return lock_state::had;
        case 1: return lock_state::held;
        default: return lock_state::none;
    }
}

void log_file::unlock() const noexcept { web::log_unlock(fd_); }

// A record written without the lock still lands whole at the end, and takes nothing from
// another tab's: the page writes each one through an access handle of the file that no other tab
// can have until it is closed (the private file system gives one at a time), or as an entry of
// its own in one transaction (IndexedDB runs the transactions that write a store one at a
// time). So the game writes the rest without the lock, as on POSIX systems; its place in the
// lock's queue goes.
void log_file::lock_given_up() {
    unlock();
    tell_(platform_error::lock_held, "the rest of this game is written without it");
}

// What stands for the file's size here is the page's mark of the log (host.h), which changes not
// only as records are stored but all the while another tab's game holds the lock for a record:
// such a game's turn takes longer than the pause between tries (it asks its worker to take the
// lock and to store the record, its page told of each by message), and a wait for it, whole, is
// the wait for a record.
long long log_file::file_size() const noexcept {
    const double mark = web::log_mark(fd_);
    return mark >= 0 ? static_cast<long long>(mark) : -1;
}

void log_file::pause(int ms) noexcept { web::pause(ms); }

// The page takes out again what it could not store whole.
std::error_code log_file::append(std::string_view text) const {
    return web::storage_code(web::log_append(fd_, text.data(), text.size()));
}

}  // namespace guessinggame
