// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/platform/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace guessinggame {
namespace {

// Each closed standard descriptor is opened on /dev/null, for reading (0) or writing (1 and 2),
// and told, bit fd for descriptor fd; one that is open is left as it is. Each case runs in a
// child process, which exits 0 when all held.
TEST(KeepStandardOpen, OpensEachClosedOneOnTheNullDeviceAndSaysWhich) {
    struct stat null {};
    ASSERT_EQ(stat("/dev/null", &null), 0);
    for (const unsigned closed : {0U, 1U, 2U, 4U, 5U, 7U}) {
        EXPECT_EXIT(
            {
                // Standard error may be closed: what failed is the exit code.
                for (int fd = 0; fd <= 2; ++fd)
                    if ((closed & (1U << fd)) != 0) close(fd);
                if (keep_standard_open() != closed) std::_Exit(10);
                for (int fd = 0; fd <= 2; ++fd) {
                    struct stat st {};
                    if (fstat(fd, &st) != 0) std::_Exit(20 + fd);
                    const bool on_null = S_ISCHR(st.st_mode) && st.st_rdev == null.st_rdev;
                    if ((closed & (1U << fd)) == 0) continue;
                    if (!on_null) std::_Exit(30 + fd);
                    const int mode = fcntl(fd, F_GETFL) & O_ACCMODE;
                    if (mode != (fd == 0 ? O_RDONLY : O_WRONLY)) std::_Exit(40 + fd);
                }
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), "")
            << "closed: " << closed;
    }
}

}  // namespace
}  // namespace guessinggame
