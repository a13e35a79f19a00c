// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The standard descriptors on Windows, held open on NUL.
#include "game/platform/standard_streams.h"

#include <fcntl.h>
#include <io.h>

namespace guessinggame {

unsigned keep_standard_open() noexcept {
    unsigned closed = 0;
    for (int fd = 0; fd <= 2; ++fd) {
        // A standard handle that is missing or invalid has no operating-system handle behind it.
        if (_get_osfhandle(fd) >= 0) continue;
        closed |= 1U << fd;
        const int null = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
        if (null >= 0 && null != fd) {
            _dup2(null, fd);
            _close(null);
        }
    }
    return closed;
}

}  // namespace guessinggame
