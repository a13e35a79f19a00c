// SPDX-License-Identifier: MIT
#include "game/platform/console.h"

#include <cstdlib>
#include <ostream>
#include <utility>

#include "game/platform/posix/terminfo.h"

#ifdef _WIN32
#include "game/platform/windows/windows_api.h"
#else
#include <unistd.h>
#endif

namespace guessinggame {

namespace {

constexpr char clear_sequence[] = "\x1b[H\x1b[2J";

#ifdef _WIN32
// Blanks the whole screen buffer and homes the cursor, as the console's own "cls" does.
void clear_native(HANDLE h) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (h == INVALID_HANDLE_VALUE || h == nullptr || !GetConsoleScreenBufferInfo(h, &info)) return;
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    const COORD home{0, 0};
    DWORD written = 0;
    FillConsoleOutputCharacterA(h, ' ', cells, home, &written);
    FillConsoleOutputAttribute(h, info.wAttributes, cells, home, &written);
    SetConsoleCursorPosition(h, home);
}
#endif

}  // namespace

// terminfo is complete here, so the members' destructors can be made here too.
console::console(std::ostream& out, mode m) noexcept : out_(out), mode_(m) {}

#ifdef _WIN32
console::console(std::ostream& out, mode m, void* handle, unsigned long saved, bool changed) noexcept
    : out_(out), mode_(m), handle_(handle), saved_mode_(saved), changed_(changed) {}
#endif

console::console(std::ostream& out, std::unique_ptr<terminfo> type) noexcept
    : out_(out), mode_(type != nullptr && type->clears() ? mode::terminal : mode::none), type_(std::move(type)) {}

console::~console() { restore(); }

console console::terminal(std::ostream& out, const char* name) { return {out, std::make_unique<terminfo>(name, 1)}; }

#ifdef _WIN32
console console::attach(std::ostream& out, void* handle) {
    DWORD current = 0;
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !GetConsoleMode(handle, &current))
        return {out, mode::none, nullptr, 0, false};
    const DWORD wanted = current | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
    if (wanted == current) return {out, mode::ansi, handle, current, false};
    if (SetConsoleMode(handle, wanted)) return {out, mode::ansi, handle, current, true};
    return {out, mode::native, handle, current, false};
}

console console::standard(std::ostream& out) { return attach(out, GetStdHandle(STD_OUTPUT_HANDLE)); }

void console::restore() noexcept {
    if (!changed_) return;
    // What was written under the changed mode goes out first.
    out_.flush();
    SetConsoleMode(handle_, saved_mode_);
    changed_ = false;
}

bool console::own_window() noexcept {
    DWORD processes[2];
    return own_window(GetConsoleProcessList(processes, 2));
}
#else
console console::standard(std::ostream& out) {
    if (isatty(STDOUT_FILENO) == 0) return {out, mode::none};
    return terminal(out, std::getenv("TERM"));  // NOLINT(concurrency-mt-unsafe): one thread
}

void console::restore() noexcept {}

bool console::own_window() noexcept { return false; }
#endif

void console::clear() {
    switch (mode_) {
        case mode::none: return;
        case mode::native:
#ifdef _WIN32
            // What is still buffered belongs above the clear.
            out_.flush();
            clear_native(handle_ != nullptr ? handle_ : GetStdHandle(STD_OUTPUT_HANDLE));
            return;
#else
            [[fallthrough]];
#endif
        case mode::ansi: out_.write(clear_sequence, sizeof clear_sequence - 1); return;
        case mode::terminal: type_->clear(out_); return;
    }
}

}  // namespace guessinggame
