// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// guess.txt on Windows: a handle that may only append, so that each write lands at the end of
// the file, whoever else appends; each record written under a lock of the file. Lines end in
// CR LF in the file, as text files there do.
#include "game/platform/log_file.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdint>
#include <span>
#include <string>

#include "game/platform/error.h"
#include "game/platform/interrupt.h"
#include "game/platform/log_lock.h"
#include "game/platform/windows/errno_of.h"
#include "game/platform/windows/handles.h"
#include "game/platform/windows/interrupt_events.h"
#include "game/platform/windows/line_ends.h"
#include "game/platform/windows/windows_api.h"

namespace guessinggame {

namespace {

// Where the log's lock starts, as LockFileEx takes it.
OVERLAPPED lock_place() noexcept {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(log_lock_start & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(log_lock_start >> 32);
    return at;
}

constexpr DWORD lock_length_low = static_cast<DWORD>(log_lock_length & 0xFFFFFFFF);
constexpr DWORD lock_length_high = static_cast<DWORD>(log_lock_length >> 32);

// Takes the file, `now` bytes long, back to `size` bytes, if it holds exactly `size + written`:
// the handle may only append, so the taking out goes through a second handle to the same file.
void roll_back(HANDLE h, long long size, long long now, DWORD written) noexcept {
    if (now != size + written) return;
    const HANDLE writer = ReOpenFile(h, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
    if (writer == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER end{};
    end.QuadPart = size;
    if (SetFilePointerEx(writer, end, nullptr, FILE_BEGIN)) SetEndOfFile(writer);
    CloseHandle(writer);
}

}  // namespace

std::error_code log_file::open_file(const std::string& path) {
    std::wstring wide(path.size() + 1, L'\0');
    const int length = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(),
                                           static_cast<int>(wide.size()));
    if (length <= 0) return errno_code(EINVAL);
    wide.resize(static_cast<std::size_t>(length));
    // Appending only, without FILE_WRITE_DATA, is what makes each write land at the end; reading
    // is for the lock and the size, which the taking out of a failed record needs.
    const HANDLE h = CreateFileW(wide.c_str(), FILE_APPEND_DATA | FILE_READ_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return errno_code(errno_of(GetLastError()));
    // Held as a C runtime descriptor, as every file of the game is.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_APPEND);
    if (fd < 0) {
        CloseHandle(h);
        return errno_code(EMFILE);
    }
    fd_ = fd;
    return {};
}

void log_file::close_file() noexcept {
    if (fd_ >= 0) _close(fd_);
    fd_ = -1;
}

// Only a file that has no locks at all is written without one; a lock refused for any other
// reason (a cancel, a handle gone bad) fails the log, as an append outside it could tear other
// games' records.
log_file::lock_state log_file::try_lock() {
    OVERLAPPED at = lock_place();
    if (LockFileEx(handle_of(fd_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, lock_length_low,
                   lock_length_high, &at))
        return lock_state::had;
    switch (const DWORD error = GetLastError()) {
        case ERROR_LOCK_VIOLATION: return lock_state::held;
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_FUNCTION: return lock_state::none;
        default: fail(errno_code(errno_of(error)), "the rest of this game is not recorded"); return lock_state::failed;
    }
}

void log_file::unlock() const noexcept {
    OVERLAPPED at = lock_place();
    UnlockFileEx(handle_of(fd_), 0, lock_length_low, lock_length_high, &at);
}

// An append is whole at the file's end only under the lock: Wine, for one, writes at an end that
// it worked out itself, so that two games writing at once without it tear each other's lines.
// The log is closed, as after a failed write.
void log_file::lock_given_up() { fail(platform_error::lock_held, "the rest of this game is not logged"); }

long long log_file::file_size() const noexcept {
    LARGE_INTEGER size{};
    return GetFileSizeEx(handle_of(fd_), &size) ? static_cast<long long>(size.QuadPart) : -1;
}

void log_file::pause(int ms) noexcept {
    // Before an interruption the console's control handler ends the sleep; after one its event
    // stays set. The game's thread has then seen the interruption.
    const HANDLE caught = interrupt::wake_event();
    const bool interrupted = interrupt::notice();
    if (caught != nullptr && !interrupted)
        WaitForSingleObject(caught, static_cast<DWORD>(ms));
    else
        Sleep(static_cast<DWORD>(ms));
}

std::error_code log_file::append(std::string_view text) const {
    const HANDLE h = handle_of(fd_);
    // Every line feed may become two characters.
    std::string crlf(2 * text.size(), '\0');
    crlf.resize(expand_line_ends(text, std::span<char>(crlf)).made);
    const long long before = file_size();
    DWORD wrote = 0;
    const BOOL ok = WriteFile(h, crlf.data(), static_cast<DWORD>(crlf.size()), &wrote, nullptr);
    if (ok && wrote == crlf.size()) return {};
    // A short write to a file: no room for the rest.
    const std::error_code error = errno_code(ok ? ENOSPC : errno_of(GetLastError()));
    if (wrote > 0 && before >= 0) roll_back(h, before, file_size(), wrote);
    return error;
}

}  // namespace guessinggame
