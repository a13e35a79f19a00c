// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The console's output in the browser: handed to the page's terminal, which takes all of it.
#include "game/platform/consolebuf.h"

#include "game/platform/web/host.h"

namespace guessinggame {

// The terminal is all the output needs: native_ stays null.
struct consolebuf::native {};

void consolebuf::native_deleter::operator()(native* state) const noexcept { delete state; }

// The page's terminal is there for as long as the game: no descriptor to hold.
unsigned keep_standard_open() noexcept { return 0; }

consolebuf::consolebuf(int fd) : fd_(fd) { setp(buf_.data(), buf_.data() + buf_.size()); }

// The header's, which changes the buffer's state on the other platforms.
// NOLINTNEXTLINE(readability-make-member-function-const)
bool consolebuf::put(const char* data, std::size_t size) noexcept {
    if (size > 0) web::write(fd_, data, size);
    return true;
}

}  // namespace guessinggame
