// SPDX-License-Identifier: MIT
#include "game/platform/consolebuf.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "game/logic/utf8.h"
#include "game/platform/interrupt.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "game/platform/windows/windows_api.h"
#else
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace guessinggame {

namespace {

#ifndef _WIN32
// After an interruption a write waits this long at most for the reader to take something.
constexpr int grace_ms = 500;
// ... and writes this much at a time, which a terminal or pipe that polls writable takes whole.
constexpr std::size_t after_interrupt_chunk = 256;

#endif

}  // namespace

void keep_standard_open() noexcept {
    for (int fd = 0; fd <= 2; ++fd) {
#ifdef _WIN32
        // A standard handle that is missing or invalid has no operating-system handle behind it.
        if (_get_osfhandle(fd) >= 0) continue;
        const int null = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
        if (null >= 0 && null != fd) {
            _dup2(null, fd);
            _close(null);
        }
#else
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor is fd itself, as those below it are open.
        const int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
#endif
    }
}

consolebuf::consolebuf(int fd) noexcept : fd_(fd) {
    setp(buf_.data(), buf_.data() + buf_.size());
#ifdef _WIN32
    // A console is written as UTF-16, so that it shows every script whatever its code page.
    console_ = console_behind(fd);
#endif
}

consolebuf::~consolebuf() { flush_buffer(); }

#ifdef _WIN32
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
#endif

bool consolebuf::put(const char* data, std::size_t size) noexcept {
#ifdef _WIN32
    if (console_ != nullptr) return put_console(data, size);
#endif
    while (size > 0) {
        if (error_ != 0 || given_up_) return false;
#ifdef _WIN32
        const int n = _write(fd_, data, static_cast<unsigned>(std::min<std::size_t>(size, 1U << 30)));
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
        } else {
            error_ = n < 0 ? errno : EIO;
        }
#else
        std::size_t chunk = size;
        if (interrupt::pending()) {
            // The game is ending: a reader that takes nothing more keeps it waiting no longer.
            if (!interrupt::ready(fd_, POLLOUT, grace_ms)) {
                given_up_ = true;
                return false;
            }
            chunk = std::min(size, after_interrupt_chunk);
        }
        const ssize_t n = write(fd_, data, chunk);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            // A signal: the loop looks again whether it was an interruption.
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            interrupt::wait_ready(fd_, POLLOUT, interrupt::pending);
        } else {
            error_ = n < 0 ? errno : EIO;
        }
#endif
    }
    return true;
}

bool consolebuf::flush_buffer() noexcept {
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    const bool ok = put(pbase(), size);
    setp(buf_.data(), buf_.data() + buf_.size());
    return ok;
}

std::streambuf::int_type consolebuf::overflow(int_type c) {
    if (!flush_buffer()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize consolebuf::xsputn(const char* s, std::streamsize n) {
    const auto size = static_cast<std::size_t>(n);
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), s, size);
        pbump(static_cast<int>(n));
        return n;
    }
    if (!flush_buffer()) return 0;
    if (size >= buf_.size()) return put(s, size) ? n : 0;
    std::memcpy(pptr(), s, size);
    pbump(static_cast<int>(n));
    return n;
}

int consolebuf::sync() { return flush_buffer() ? 0 : -1; }

}  // namespace guessinggame
