// SPDX-License-Identifier: MIT
// windows_api: the Windows API as the game includes it, without the min/max macros and the rarely used parts.
#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <io.h>
#include <windows.h>

namespace guessinggame {

// The console behind a C runtime descriptor; null when it is a pipe, a file or no handle at all.
[[nodiscard]] inline HANDLE console_behind(int fd) noexcept {
    auto* const handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));  // NOLINT(performance-no-int-to-ptr)
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0 ? handle : nullptr;
}

}  // namespace guessinggame
#endif
