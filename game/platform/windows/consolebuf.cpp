// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The console's output on Windows: a console is written as UTF-16 with WriteConsoleW, pipes
// and files as bytes.
#include "game/platform/consolebuf.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <string_view>
#include <system_error>

#include "game/logic/utf8.h"
#include "game/platform/error.h"
#include "game/platform/interrupt.h"
#include "game/platform/windows/errno_of.h"
#include "game/platform/windows/handles.h"
#include "game/platform/windows/line_ends.h"
#include "game/platform/windows/windows_api.h"

namespace guessinggame {

unsigned keep_standard_open() noexcept {
    unsigned closed = 0;
    for (int fd = 0; fd <= 2; ++fd) {
        // A standard handle that is missing or invalid has no operating-system handle behind it.
        if (_get_osfhandle(fd) >= 0) continue;
        closed |= 1U << fd;
        const int null = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
        if (null >= 0 && null != fd) {
            _dup2(null, fd);
            _close(null);
        }
    }
    return closed;
}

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

}  // namespace

struct consolebuf::native {
    explicit native(int fd) noexcept
        : console(console_behind(fd)),
          handle(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) {}  // NOLINT(performance-no-int-to-ptr)
    // Writes size bytes from data, to the console (UTF-8 as UTF-16, split only between
    // characters) or to the handle as bytes; line feeds as CR LF. No error when all of it was
    // written.
    std::error_code put_console(const char* data, std::size_t size) noexcept;
    std::error_code put_bytes(const char* data, std::size_t size) noexcept;

    HANDLE console;               // the console behind fd, when there is one
    HANDLE handle;                // fd's own handle, written when it is no console
    std::array<char, 3> carry{};  // the first bytes of a character split by the last write
    std::size_t carry_size = 0;
    bool given_up = false;  // a write cancelled after an interruption
};

void consolebuf::native_deleter::operator()(native* state) const noexcept { delete state; }

// A console is written as UTF-16, so that it shows every script whatever its code page. Pipes
// and files are written in binary mode, with the CR LF line ends that the C runtime's text mode
// would write made here, so that every byte of the text goes out as it is.
consolebuf::consolebuf(int fd) : fd_(fd), native_(new native(fd)) {
    _setmode(fd, _O_BINARY);
    setp(buf_.data(), buf_.data() + buf_.size());
}

std::error_code consolebuf::native::put_console(const char* data, std::size_t size) noexcept {
    constexpr std::size_t piece = 4096;
    std::array<char, piece + 3> text{};
    std::array<wchar_t, piece + 3> wide{};
    std::array<wchar_t, 2 * (piece + 3)> lines{};
    while (size > 0) {
        // The bytes of a character that the last write split come first.
        std::memcpy(text.data(), carry.data(), carry_size);
        const std::size_t taken = std::min(size, piece);
        std::memcpy(text.data() + carry_size, data, taken);
        const std::size_t length = carry_size + taken;
        data += taken;
        size -= taken;
        const std::size_t whole = utf8_whole({text.data(), length});
        carry_size = length - whole;
        std::memcpy(carry.data(), text.data() + whole, carry_size);
        if (whole == 0) continue;
        const int count = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(whole), wide.data(),
                                              static_cast<int>(wide.size()));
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

std::error_code consolebuf::native::put_bytes(const char* data, std::size_t size) noexcept {
    std::array<char, 2 * 4096> lines{};
    for (std::string_view text(data, size); !text.empty();) {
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

bool consolebuf::put(const char* data, std::size_t size) noexcept {
    if (error_ || native_->given_up) return false;
    const std::error_code error =
        native_->console != nullptr ? native_->put_console(data, size) : native_->put_bytes(data, size);
    if (error == platform_error::stalled)
        native_->given_up = true;
    else
        error_ = error;
    return !error;
}

}  // namespace guessinggame
