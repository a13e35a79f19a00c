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

#include "game/logic/utf8.h"
#include "game/platform/windows/handles.h"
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

// A console is written as UTF-16, so that it shows every script whatever its code page. Pipes
// and files are written in binary mode, with the CR LF line ends that the C runtime's text mode
// would write made here, so that every byte of the text goes out as it is.
consolebuf::consolebuf(int fd) noexcept : console_(console_behind(fd)), fd_(fd) {
    _setmode(fd, _O_BINARY);
    setp(buf_.data(), buf_.data() + buf_.size());
}

bool consolebuf::put_console(const char* data, std::size_t size) noexcept {
    constexpr std::size_t piece = 4096;
    std::array<char, piece + 3> text{};
    std::array<wchar_t, piece + 3> wide{};
    std::array<wchar_t, 2 * (piece + 3)> lines{};
    while (size > 0 && error_ == 0) {
        // The bytes of a character that the last write split come first.
        std::memcpy(text.data(), carry_.data(), carry_size_);
        const std::size_t taken = std::min(size, piece);
        std::memcpy(text.data() + carry_size_, data, taken);
        const std::size_t length = carry_size_ + taken;
        data += taken;
        size -= taken;
        const std::size_t whole = utf8_whole({text.data(), length});
        carry_size_ = length - whole;
        std::memcpy(carry_.data(), text.data() + whole, carry_size_);
        if (whole == 0) continue;
        const int count = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(whole), wide.data(),
                                              static_cast<int>(wide.size()));
        // A line feed ends a line as in the console's text mode: CR LF.
        std::size_t n = 0;
        for (int i = 0; i < count; ++i) {
            if (wide[static_cast<std::size_t>(i)] == L'\n') lines[n++] = L'\r';
            lines[n++] = wide[static_cast<std::size_t>(i)];
        }
        for (std::size_t done = 0; done < n;) {
            DWORD wrote = 0;
            if (WriteConsoleW(console_, lines.data() + done, static_cast<DWORD>(n - done), &wrote, nullptr) == 0 ||
                wrote == 0) {
                error_ = EIO;
                break;
            }
            done += wrote;
        }
    }
    return error_ == 0;
}

bool consolebuf::put(const char* data, std::size_t size) noexcept {
    if (console_ != nullptr) return put_console(data, size);
    std::array<char, 2 * 4096> lines{};
    while (size > 0) {
        if (error_ != 0) return false;
        // A piece of the text with its line feeds written CR LF.
        std::size_t n = 0;
        for (; size > 0 && n + 2 <= lines.size(); ++data, --size) {
            if (*data == '\n') lines[n++] = '\r';
            lines[n++] = *data;
        }
        for (std::size_t done = 0; done < n && error_ == 0;) {
            const int wrote = _write(fd_, lines.data() + done, static_cast<unsigned>(n - done));
            if (wrote > 0)
                done += static_cast<std::size_t>(wrote);
            else
                error_ = wrote < 0 ? errno : EIO;
        }
    }
    return error_ == 0;
}

}  // namespace guessinggame
