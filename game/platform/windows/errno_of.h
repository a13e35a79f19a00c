// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// errno_of: what a Windows error says, as the errno value that the player's one line tells.
#pragma once

#include <cerrno>

#include "game/platform/windows/windows_api.h"

namespace guessinggame {

// The errno value that says what a Windows error (GetLastError) says, so that a failure reads
// as it does on POSIX systems: a reader gone from a pipe is EPIPE ("Broken pipe"), however the
// system says it (Windows says the pipe is being closed, ERROR_NO_DATA; Wine that it is not
// connected), and a standard handle that is none is EBADF. EIO for what has no closer match.
[[nodiscard]] constexpr int errno_of(DWORD error) noexcept {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_WRITE_PROTECT: return EROFS;
        case ERROR_INVALID_HANDLE: return EBADF;
        case ERROR_INVALID_NAME: return EINVAL;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
        case ERROR_PIPE_NOT_CONNECTED: return EPIPE;
        default: return EIO;
    }
}

}  // namespace guessinggame
