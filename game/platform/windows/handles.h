// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// handles: the Windows handle, and the console, behind a C runtime descriptor.
#pragma once

#include "game/platform/windows/windows_api.h"

namespace guessinggame {

// The handle behind a C runtime descriptor; INVALID_HANDLE_VALUE for none.
[[nodiscard]] inline HANDLE handle_of(int fd) noexcept {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));  // NOLINT(performance-no-int-to-ptr)
}

// The console behind a C runtime descriptor; null when it is a pipe, a file or no handle at all.
[[nodiscard]] inline HANDLE console_behind(int fd) noexcept {
    const HANDLE handle = handle_of(fd);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0 ? handle : nullptr;
}

}  // namespace guessinggame
