// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The game's input in the browser: the lines typed at the page's terminal, which keeps a
// terminal's line discipline (game/app/web/tty.js).
#include "game/platform/inputbuf.h"

#include <ostream>

#include "game/platform/web/host.h"

namespace guessinggame {

inputbuf::inputbuf(int fd, std::ostream& console, bool (*interrupted)() noexcept)
    : fd_(fd), console_(console), interrupted_(interrupted) {}

// The page's input never fails: it ends at Ctrl-D or an interruption, and error_ stays clear.
std::size_t inputbuf::read_some(char* to, std::size_t room) {
    if (interrupted_()) return 0;
    if (!web::input_ready()) {
        // The player answers what they see: the console goes out before the wait.
        console_.flush();
        if (console_.bad()) return 0;
        web::input_wait();
        if (interrupted_()) return 0;
    }
    return web::input_take(to, room);
}

}  // namespace guessinggame
