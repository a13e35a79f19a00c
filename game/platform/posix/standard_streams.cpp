// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The standard descriptors on POSIX systems, held open on /dev/null.
#include "game/platform/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

namespace guessinggame {

unsigned keep_standard_open() noexcept {
    unsigned closed = 0;
    // F_GETFD fails only for a descriptor that is not open (EBADF).
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        closed |= 1U << fd;
        // The lowest free descriptor is fd itself, as those below it are open.
        const int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
    // Where /dev/null cannot be read, standard input is an empty pipe whose writing end is closed
    // at once: it reads as end of input, and holds descriptor 0, the lowest free one, for good.
    int ends[2] = {-1, -1};
    if (fcntl(0, F_GETFD) == -1 && pipe(ends) == 0) close(ends[1]);
    return closed;
}

}  // namespace guessinggame
