// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The console's output on Windows: a console is written as UTF-16 with WriteConsoleW, pipes
// and files as bytes.
#include "game/platform/consolebuf.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

#include "game/base/utf8.h"
#include "game/platform/error.h"
#include "game/platform/interrupt.h"
#include "game/platform/windows/errno_of.h"
#include "game/platform/windows/handles.h"
#include "game/platform/windows/line_ends.h"
#include "game/platform/windows/windows_api.h"

namespace guessinggame {

namespace {

// Why the write that just failed failed. Once an interruption has come, the write may be one
// that its handler cancelled (it cancels the game's waiting I/O until the game has seen the
// interruption), which the system tells in words of its own (Windows: the operation aborted;
// Wine: an invalid handle): that is no failure of the console but a write that gave way, as a
// write to a reader that stalls after an interruption does on POSIX systems
// (platform_error::stalled).
std::error_code failed_write() noexcept {
    if (interrupt::pending()) return platform_error::stalled;
    return errno_code(errno_of(GetLastError()));
}

// Writes text, whole UTF-8 characters, to the console as UTF-16, with each line feed as CR LF:
// no error when all of it was written.
std::error_code put_console(HANDLE console, std::string_view text) noexcept {
    constexpr std::size_t piece = 4096;
    std::array<wchar_t, piece> wide{};
    std::array<wchar_t, 2 * piece> lines{};
    while (!text.empty()) {
        // A piece of whole characters: one that the piece's end cuts short starts the next.
        const std::size_t size = text.size() <= piece ? text.size() : utf8_whole(text.substr(0, piece));
        const int count = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(size), wide.data(),
                                              static_cast<int>(wide.size()));
        text.remove_prefix(size);
        // A line feed ends a line as in the console's text mode: CR LF. lines holds them all.
        const std::size_t n =
            expand_line_ends<wchar_t>({wide.data(), static_cast<std::size_t>(std::max(count, 0))}, lines).made;
        for (std::size_t done = 0; done < n;) {
            DWORD wrote = 0;
            if (WriteConsoleW(console, lines.data() + done, static_cast<DWORD>(n - done), &wrote, nullptr) == 0)
                return failed_write();
            if (wrote == 0) return errno_code(EIO);
            done += wrote;
        }
    }
    return {};
}

// Writes text to a pipe or a file as bytes, with each line feed as CR LF: no error when all of
// it was written.
std::error_code put_bytes(HANDLE handle, std::string_view text) noexcept {
    std::array<char, 2 * 4096> lines{};
    while (!text.empty()) {
        // A piece of the text with its line feeds written CR LF.
        const expansion piece = expand_line_ends(text, std::span<char>(lines));
        text.remove_prefix(piece.taken);
        for (std::size_t done = 0; done < piece.made;) {
            // Straight to the handle, so that its error is told as the log's is: a reader gone is
            // EPIPE, which the C runtime's _write would call EINVAL.
            DWORD wrote = 0;
            if (WriteFile(handle, lines.data() + done, static_cast<DWORD>(piece.made - done), &wrote, nullptr) == 0)
                return failed_write();
            if (wrote == 0) return errno_code(EIO);
            done += wrote;
        }
    }
    return {};
}

}  // namespace

// A console is written as UTF-16, so that it shows every script whatever its code page. Pipes
// and files are written in binary mode, with the CR LF line ends that the C runtime's text mode
// would write made here, so that every byte of the text goes out as it is.
consolebuf::consolebuf(int fd) : fd_(fd) {
    _setmode(fd, _O_BINARY);
    setp(buf_.data(), buf_.data() + buf_.size());
}

std::optional<std::size_t> consolebuf::put(std::string_view text) noexcept {
    if (text.empty()) return 0;
    if (error_ || given_up_) return std::nullopt;
    const HANDLE console = console_behind(fd_);
    // A character that the text's end cuts short is left to come whole with the next write.
    const std::size_t left = console != nullptr ? text.size() - utf8_whole(text) : 0;
    const std::error_code error =
        console != nullptr ? put_console(console, text.substr(0, text.size() - left)) : put_bytes(handle_of(fd_), text);
    if (!error) return left;
    if (error == platform_error::stalled)
        given_up_ = true;
    else
        error_ = error;
    return std::nullopt;
}

}  // namespace guessinggame
