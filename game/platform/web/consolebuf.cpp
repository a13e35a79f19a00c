// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The console's output in the browser: handed to the page's terminal, which takes all of it.
#include "game/platform/consolebuf.h"

#include "game/platform/web/host.h"

namespace guessinggame {

consolebuf::consolebuf(int fd) : fd_(fd) { setp(buf_.data(), buf_.data() + buf_.size()); }

// The terminal takes every byte at once, and itself joins a character that two writes split
// (xterm.js decodes UTF-8 across writes): nothing is left, nothing fails. Not const, as the
// other platforms' is not.
// NOLINTNEXTLINE(readability-make-member-function-const)
std::optional<std::size_t> consolebuf::put(std::string_view text) noexcept {
    if (!text.empty()) web::write(fd_, text.data(), text.size());
    return 0;
}

}  // namespace guessinggame
