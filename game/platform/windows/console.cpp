// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The console on Windows: escape sequences where the console takes them, its API where not.
#include "game/platform/console.h"

#include <memory>
#include <ostream>
#include <utility>

#include "game/platform/windows/handles.h"
#include "game/platform/windows/windows_api.h"

namespace guessinggame {

struct console::native {
    HANDLE handle = nullptr;  // the console's output handle
    DWORD saved_mode = 0;     // its mode before standard() changed it
    bool changed = false;
};

console::console(std::ostream& out, mode m) noexcept : out_(out), mode_(m) {}

console::console(std::ostream& out, mode m, std::unique_ptr<native> state) noexcept
    : out_(out), mode_(m), native_(std::move(state)) {}

console::~console() { restore(); }

namespace {

// Blanks the whole screen buffer and homes the cursor, as the console's own "cls" does.
void clear_native(HANDLE h) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (h == INVALID_HANDLE_VALUE || h == nullptr || !GetConsoleScreenBufferInfo(h, &info)) return;
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    const COORD home{0, 0};
    DWORD written = 0;
    FillConsoleOutputCharacterA(h, ' ', cells, home, &written);
    FillConsoleOutputAttribute(h, info.wAttributes, cells, home, &written);
    SetConsoleCursorPosition(h, home);
}

}  // namespace

// Windows has no terminfo database: the console's own way is its API.
console console::own(std::ostream& out, const char* /*term*/) {
    const HANDLE handle = console_behind(1);
    if (handle == nullptr) return none(out);
    return {out, mode::own, std::make_unique<native>(native{handle, 0, false})};
}

console console::standard(std::ostream& out) {
    const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD current = 0;
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !GetConsoleMode(handle, &current)) return none(out);
    const DWORD wanted = current | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
    if (wanted == current) return ansi(out);
    if (SetConsoleMode(handle, wanted))
        return {out, mode::ansi, std::make_unique<native>(native{handle, current, true})};
    return {out, mode::own, std::make_unique<native>(native{handle, 0, false})};
}

void console::clear_own() {
    // What is still buffered belongs above the clear.
    out_.flush();
    clear_native(native_->handle);
}

void console::restore() noexcept {
    if (native_ == nullptr || !native_->changed) return;
    // What was written under the changed mode goes out first.
    out_.flush();
    SetConsoleMode(native_->handle, native_->saved_mode);
    native_->changed = false;
}

int console::width() noexcept {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    const HANDLE h = console_behind(1);
    if (h == nullptr || !GetConsoleScreenBufferInfo(h, &info)) return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

bool console::own_window() noexcept {
    DWORD processes[2] = {};
    return GetConsoleProcessList(processes, 2) == 1 && console_behind(1) != nullptr;
}

}  // namespace guessinggame
