// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// file_size_limit: the process's file-size limit lowered for a POSIX test's length.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

namespace guessinggame {

// The file-size limit of the process, lowered for a test's length; SIGXFSZ is ignored, as in the
// game, so that a write past the limit fails with EFBIG.
class file_size_limit {
public:
    explicit file_size_limit(rlim_t bytes) : previous_(std::signal(SIGXFSZ, SIG_IGN)) {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    ~file_size_limit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        (void)std::signal(SIGXFSZ, previous_);
    }
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;
    file_size_limit(file_size_limit&&) = delete;
    file_size_limit& operator=(file_size_limit&&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int);
};

}  // namespace guessinggame
