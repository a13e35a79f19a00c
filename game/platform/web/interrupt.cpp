// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// Interruptions in the browser: Ctrl-C at the page's terminal, or the page asking the game to end
// (New game, Clear guess.txt), which the page notes and which end the game's waits.
#include "game/platform/interrupt.h"

#include <cstdlib>

#include "game/platform/web/host.h"

namespace guessinggame::interrupt {

namespace {

// The status of a game ended by an interruption, as a shell reports one that SIGINT ended.
constexpr int interrupted_status = 128 + 2;

}  // namespace

// The page catches the keys and buttons itself: nothing to install.
void install() {}

// No file-size limit in the browser.
void ignore_file_size_limit() noexcept {}

bool pending() noexcept { return web::interrupted(); }

bool notice() noexcept { return pending(); }

void end_process() { std::_Exit(interrupted_status); }

// No pipe to break: the terminal never goes away before the game.
void end_by_broken_pipe() {}

}  // namespace guessinggame::interrupt
