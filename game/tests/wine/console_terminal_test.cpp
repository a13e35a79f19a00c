// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// Runs at a real Windows console (under Wine, one that a pseudo-terminal stands behind): both
// ways of clearing it, and the console's mode given back. Prints what failed; exits 0 when
// all holds, 2 when there is no console to test. Wine hands escape sequences on to its
// terminal without applying them to the console's buffer, so the escape-sequence clear is
// checked by the test that reads the terminal: it must see the clear after "ANSI-MARK".
#include "game/platform/windows/windows_api.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "game/platform/console.h"

namespace {

using guessinggame::console;

int failures = 0;

void expect(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "console check failed: %s\n", what);
        ++failures;
    }
}

// Writes a mark at the top left, clears through the console's API, and checks that the mark is
// gone and the cursor is home.
void check_clear(HANDLE h, console& screen) {
    const COORD top{0, 0};
    SetConsoleCursorPosition(h, top);
    std::cout << "MARK MARK MARK" << std::flush;
    char seen[4] = {};
    DWORD got = 0;
    ReadConsoleOutputCharacterA(h, seen, 4, top, &got);
    expect(std::string(seen, got) == "MARK", "the mark was not written at the top left");
    screen.clear();
    std::cout.flush();
    ReadConsoleOutputCharacterA(h, seen, 4, top, &got);
    expect(std::string(seen, got) == "    ", "the console API's clear left the mark");
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(h, &info);
    expect(info.dwCursorPosition.X == 0 && info.dwCursorPosition.Y == 0,
           "the console API's clear did not put the cursor home");
}

}  // namespace

int main() {
    // As in the game: the stream writes whole blocks, so an escape sequence goes out in one piece.
    std::ios::sync_with_stdio(false);
    const HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD before = 0;
    if (!GetConsoleMode(h, &before)) {
        std::fprintf(stderr, "console check: standard output is no console\n");
        return 2;
    }
    // Escape sequences off to start with, so that the game's set-up has something to change.
    SetConsoleMode(h, before & ~static_cast<DWORD>(ENABLE_VIRTUAL_TERMINAL_PROCESSING));
    DWORD plain = 0;
    GetConsoleMode(h, &plain);
    {
        console screen = console::standard(std::cout);
        DWORD during = 0;
        GetConsoleMode(h, &during);
        if (screen.kind() == console::mode::ansi) {
            expect((during & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0, "escape sequences were not turned on");
            std::cout << "ANSI-MARK" << std::flush;
            screen.clear();
            std::cout.flush();
        } else {
            expect(screen.kind() == console::mode::own, "a console was taken for no console");
        }
    }
    DWORD after = 0;
    GetConsoleMode(h, &after);
    expect(after == plain, "the console's mode was not given back");

    // The console API's clear, whichever path the console itself would take.
    console native = console::own(std::cout, nullptr);
    expect(native.kind() == console::mode::own, "the console API's clear was not chosen");
    check_clear(h, native);

    SetConsoleMode(h, before);
    std::cout << (failures == 0 ? "console check passed\n" : "console check FAILED\n") << std::flush;
    return failures == 0 ? 0 : 1;
}
