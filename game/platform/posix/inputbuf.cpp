// SPDX-License-Identifier: MIT
#include "game/platform/inputbuf.h"

#include <cstring>
#include <ostream>

#include "game/platform/interrupt.h"

#ifdef _WIN32
#include <io.h>

#include "game/platform/windows/windows_api.h"
#else
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace guessinggame {

inputbuf::inputbuf(int fd, std::ostream& console, bool (*interrupted)() noexcept) noexcept
    : fd_(fd), console_(console), interrupted_(interrupted) {
#ifdef _WIN32
    // A console is read as UTF-16, so that a name in any script reaches the game as typed.
    console_in_ = console_behind(fd);
#endif
}

#ifdef _WIN32
bool inputbuf::fill_from_console() {
    const HANDLE waits[2] = {console_in_, interrupt::wake_event()};
    const DWORD count = waits[1] != nullptr ? 2 : 1;
    for (;;) {
        // The wait sees an interruption that came before the read could start; one that comes
        // during the read ends it (Ctrl-C does, and the handler cancels it).
        const DWORD woke = WaitForMultipleObjects(count, waits, FALSE, INFINITE);
        if (interrupted_() || woke != WAIT_OBJECT_0) return false;
        DWORD got = 0;
        const BOOL ok =
            ReadConsoleW(console_in_, wide_.data() + held_, static_cast<DWORD>(wide_.size() - held_), &got, nullptr);
        if (interrupted_() || ok == 0) return false;
        if (got == 0) continue;  // a read that Ctrl-C ended: the handler notes it at once
        std::size_t length = held_ + got;
        held_ = 0;
        if (length == 1 && wide_[0] >= 0xD800 && wide_[0] < 0xDC00) {
            held_ = 1;  // half a character: the rest comes with the next read
            continue;
        }
        // Ctrl-Z at the start of a line ends the input, as at the console in text mode.
        if (wide_[0] == 0x1A) return false;
        // A read that ends in the first half of a surrogate pair keeps it for the next one.
        const wchar_t last = wide_[length - 1];
        const bool split = last >= 0xD800 && last < 0xDC00;
        if (split) --length;
        const int n = WideCharToMultiByte(CP_UTF8, 0, wide_.data(), static_cast<int>(length), buf_.data(),
                                          static_cast<int>(buf_.size()), nullptr, nullptr);
        if (split) {
            wide_[0] = last;
            held_ = 1;
        }
        if (n <= 0) return false;
        end_ = static_cast<std::size_t>(n);
        return true;
    }
}
#endif

bool inputbuf::fill() {
    next_ = end_ = 0;
#ifdef _WIN32
    // Windows cannot tell whether a console or pipe read would wait, so it always may.
    console_.flush();
    if (interrupted_() || console_.bad()) return false;
    if (console_in_ != nullptr) return fill_from_console();
    // A read that an interruption cancelled comes back empty or failed.
    const int n = _read(fd_, buf_.data(), static_cast<unsigned>(buf_.size()));
    if (n <= 0 || interrupted_()) return false;
    end_ = static_cast<std::size_t>(n);
    return true;
#else
    if (!interrupt::ready(fd_, POLLIN, 0)) {
        console_.flush();
        if (console_.bad()) return false;
        interrupt::wait_ready(fd_, POLLIN, interrupted_);
    }
    for (;;) {
        if (interrupted_()) return false;
        const ssize_t n = read(fd_, buf_.data(), buf_.size());
        if (n > 0) {
            end_ = static_cast<std::size_t>(n);
            return true;
        }
        if (n == 0 || errno != EINTR) return false;
    }
#endif
}

std::streambuf::int_type inputbuf::underflow() {
    // A console that cannot be written any more ends the game as the end of input does.
    if (interrupted_() || console_.bad() || (next_ == end_ && !fill())) {
        setg(nullptr, nullptr, nullptr);
        return traits_type::eof();
    }
    char* const first = buf_.data() + next_;
    char* const last = buf_.data() + end_;
    char* const feed = static_cast<char*>(std::memchr(first, '\n', end_ - next_));
    char* const line_end = feed != nullptr ? feed + 1 : last;
    setg(first, first, line_end);
    next_ = static_cast<std::size_t>(line_end - buf_.data());
    return traits_type::to_int_type(*first);
}

}  // namespace guessinggame
