// SPDX-License-Identifier: MIT
#include "console.h"

#include <ostream>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Homes the cursor first, then erases the display; the erase by itself does not move the cursor.
constexpr char clear_sequence[] = "\x1b[H\x1b[2J";

#ifdef _WIN32
// Blanks the whole screen buffer and homes the cursor, as the console's own "cls" does.
void clear_native() {
    const HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (h == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(h, &info)) return;
    // Counts the whole buffer, not just the visible window: 80 columns by 300 rows make 24000
    // cells, and one fill from the top left runs on from row to row.
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    const COORD home{0, 0};
    DWORD written = 0;
    FillConsoleOutputCharacterA(h, ' ', cells, home, &written);
    FillConsoleOutputAttribute(h, info.wAttributes, cells, home, &written);
    SetConsoleCursorPosition(h, home);
}
#endif

}  // namespace

console console::standard(std::ostream& out) {
#ifdef _WIN32
    const HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD current = 0;
    // GetConsoleMode fails on a pipe or a file, so redirected output gets mode::none and no escape
    // bytes.
    if (h == INVALID_HANDLE_VALUE || h == nullptr || !GetConsoleMode(h, &current)) return {out, mode::none};
    // Adds to the flags already set; a console that refuses escape sequences fails this call and
    // is cleared through the API instead.
    if (SetConsoleMode(h, current | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING))
        return {out, mode::ansi};
    return {out, mode::native};
#else
    return {out, isatty(STDOUT_FILENO) != 0 ? mode::ansi : mode::none};
#endif
}

void console::clear() {
    switch (mode_) {
        case mode::none: return;
        case mode::native:
#ifdef _WIN32
            // What is still buffered belongs above the clear.
            out_.flush();
            clear_native();
            return;
#else
            [[fallthrough]];
#endif
        // The size leaves out the array's terminating NUL, which must not reach the terminal.
        case mode::ansi: out_.write(clear_sequence, sizeof clear_sequence - 1); return;
    }
}
