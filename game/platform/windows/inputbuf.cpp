// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The game's input on Windows: a console is read as UTF-16 with ReadConsoleW and handed on as
// UTF-8; pipes and files are read as bytes.
#include "game/platform/inputbuf.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ostream>

#include "game/platform/error.h"
#include "game/platform/windows/handles.h"
#include "game/platform/windows/interrupt_events.h"
#include "game/platform/windows/windows_api.h"

namespace guessinggame {

namespace {

// Whether a UTF-16 unit is the first half of a surrogate pair.
constexpr bool first_half(wchar_t unit) noexcept { return unit >= 0xD800 && unit < 0xDC00; }

// Reads the console as UTF-16 and hands it on as UTF-8, as read_some does. A read that ends
// inside a character reads its second half before it is handed on.
std::size_t read_console(HANDLE in, char* to, std::size_t room, bool (*interrupted)() noexcept) {
    std::array<wchar_t, 8192> wide{};
    const HANDLE waits[2] = {in, interrupt::wake_event()};
    const DWORD count = waits[1] != nullptr ? 2 : 1;
    for (std::size_t length = 0;;) {
        // The wait sees an interruption that came before the read could start; one that comes
        // during the read ends it (Ctrl-C does, and the handler cancels it).
        if (length == 0) {
            const DWORD woke = WaitForMultipleObjects(count, waits, FALSE, INFINITE);
            if (interrupted() || woke != WAIT_OBJECT_0) return 0;
        }
        // The first read leaves room for the second half of a character that it cuts.
        const std::size_t want = length == 0 ? wide.size() - 1 : 1;
        DWORD got = 0;
        const BOOL ok = ReadConsoleW(in, wide.data() + length, static_cast<DWORD>(want), &got, nullptr);
        if (interrupted() || ok == 0) return 0;
        if (got == 0) continue;  // a read that Ctrl-C ended: the handler notes it at once
        // Ctrl-Z at the start of a line ends the input, as at the console in text mode.
        if (length == 0 && wide[0] == 0x1A) return 0;
        length += got;
        if (first_half(wide[length - 1]) && length < wide.size()) continue;
        const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(length), to, static_cast<int>(room),
                                          nullptr, nullptr);
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}

}  // namespace

// A console is read as UTF-16, so that a name in any script reaches the game as typed. Pipes
// and files are read in binary mode: the C runtime's text mode would end the input at a 0x1A
// and drop carriage returns, which the game reads as a line's end itself.
inputbuf::inputbuf(int fd, std::ostream& console, bool (*interrupted)() noexcept)
    : fd_(fd), console_(console), interrupted_(interrupted) {
    _setmode(fd, _O_BINARY);
}

std::size_t inputbuf::read_some(char* to, std::size_t room) {
    // Windows cannot tell whether a console or pipe read would wait, so it always may.
    console_.flush();
    if (interrupted_() || console_.bad()) return 0;
    if (const HANDLE console = console_behind(fd_)) return read_console(console, to, room, interrupted_);
    // A read that an interruption cancelled comes back empty or failed.
    const int n = _read(fd_, to, static_cast<unsigned>(std::min<std::size_t>(room, 1U << 30)));
    if (interrupted_()) return 0;
    if (n < 0) error_ = errno_code(errno);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

}  // namespace guessinggame
