// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The game's input on Windows: a console is read as UTF-16 with ReadConsoleW and handed on as
// UTF-8; pipes and files are read as bytes.
#include "game/platform/inputbuf.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>

#include "game/platform/error.h"
#include "game/platform/windows/handles.h"
#include "game/platform/windows/interrupt_events.h"
#include "game/platform/windows/windows_api.h"

namespace guessinggame {

struct inputbuf::native {
    explicit native(HANDLE in) noexcept : console_in(in) {}
    // Reads the console as UTF-16 and hands it on as UTF-8, as read_some does.
    std::size_t read_console(char* to, std::size_t room, bool (*interrupted)() noexcept);

    HANDLE console_in;  // the console behind fd, when there is one
    std::array<wchar_t, 8192> wide{};
    std::size_t held = 0;  // the first half of a surrogate pair, kept in wide[0]
};

void inputbuf::native_deleter::operator()(native* state) const noexcept { delete state; }

// A console is read as UTF-16, so that a name in any script reaches the game as typed. Pipes
// and files are read in binary mode: the C runtime's text mode would end the input at a 0x1A
// and drop carriage returns, which the game reads as a line's end itself.
inputbuf::inputbuf(int fd, std::ostream& console, bool (*interrupted)() noexcept)
    : fd_(fd), console_(console), interrupted_(interrupted), native_(new native(console_behind(fd))) {
    _setmode(fd, _O_BINARY);
}

std::size_t inputbuf::native::read_console(char* to, std::size_t room, bool (*interrupted)() noexcept) {
    const HANDLE waits[2] = {console_in, interrupt::wake_event()};
    const DWORD count = waits[1] != nullptr ? 2 : 1;
    for (;;) {
        // The wait sees an interruption that came before the read could start; one that comes
        // during the read ends it (Ctrl-C does, and the handler cancels it).
        const DWORD woke = WaitForMultipleObjects(count, waits, FALSE, INFINITE);
        if (interrupted() || woke != WAIT_OBJECT_0) return 0;
        DWORD got = 0;
        const BOOL ok =
            ReadConsoleW(console_in, wide.data() + held, static_cast<DWORD>(wide.size() - held), &got, nullptr);
        if (interrupted() || ok == 0) return 0;
        if (got == 0) continue;  // a read that Ctrl-C ended: the handler notes it at once
        std::size_t length = held + got;
        held = 0;
        if (length == 1 && wide[0] >= 0xD800 && wide[0] < 0xDC00) {
            held = 1;  // half a character: the rest comes with the next read
            continue;
        }
        // Ctrl-Z at the start of a line ends the input, as at the console in text mode.
        if (wide[0] == 0x1A) return 0;
        // A read that ends in the first half of a surrogate pair keeps it for the next one.
        const wchar_t last = wide[length - 1];
        const bool split = last >= 0xD800 && last < 0xDC00;
        if (split) --length;
        const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(length), to, static_cast<int>(room),
                                          nullptr, nullptr);
        if (split) {
            wide[0] = last;
            held = 1;
        }
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}

std::size_t inputbuf::read_some(char* to, std::size_t room) {
    // Windows cannot tell whether a console or pipe read would wait, so it always may.
    console_.flush();
    if (interrupted_() || console_.bad()) return 0;
    if (native_->console_in != nullptr) return native_->read_console(to, room, interrupted_);
    // A read that an interruption cancelled comes back empty or failed.
    const int n = _read(fd_, to, static_cast<unsigned>(std::min<std::size_t>(room, 1U << 30)));
    if (interrupted_()) return 0;
    if (n < 0) failure_ = errno_code(errno);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

}  // namespace guessinggame
