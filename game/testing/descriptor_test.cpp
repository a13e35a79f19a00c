// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/testing/descriptor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace guessinggame {
namespace {

// Whether fd names an open descriptor of this process.
bool is_open(int fd) { return fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

// A descriptor is closed once, by whoever holds it last: never left open, never closed twice
// (a second close could close a descriptor that another part of the test has opened since).
TEST(Descriptor, ClosesWhatItHoldsOnceByItsLastHolder) {
    int fd = -1;
    {
        pipe_ends ends = make_pipe();
        ASSERT_TRUE(ends.read.is_open() && ends.write.is_open());
        fd = ends.read.get();
        descriptor moved(std::move(ends.read));
        EXPECT_FALSE(ends.read.is_open());  // NOLINT(bugprone-use-after-move): a moved-from end holds nothing
        EXPECT_EQ(moved.get(), fd);
        descriptor assigned;
        assigned = std::move(moved);
        EXPECT_EQ(assigned.get(), fd);
        EXPECT_TRUE(is_open(fd));
    }
    EXPECT_FALSE(is_open(fd));

    pipe_ends ends = make_pipe();
    const int write_end = ends.write.get();
    const int read_end = ends.read.release();
    ends.read.reset();  // holds nothing: closes nothing
    EXPECT_TRUE(is_open(read_end));
    ends.write.reset(read_end);  // closes the write end, and holds the read end
    EXPECT_FALSE(is_open(write_end));
    EXPECT_EQ(ends.write.get(), read_end);
}

}  // namespace
}  // namespace guessinggame
