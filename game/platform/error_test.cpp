// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/platform/error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace guessinggame {
namespace {

// The game's own failures are told in its words, and are no system error however their number
// reads; an errno value is the system's, and 0 is no error at all.
TEST(PlatformError, EachFailureSaysItsOwnWords) {
    const struct {
        std::error_code code;
        std::string told;
    } cases[] = {
        {platform_error::utf16_input, "UTF-16 text; answers are read as UTF-8"},
        {platform_error::stalled, "writing stalled after an interruption"},
        {platform_error::lock_held, "another program holds its lock"},
        {std::error_code(99, platform_category()), "unknown error"},
        {errno_code(EPIPE), std::generic_category().message(EPIPE)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.code.message(), c.told) << c.code;
        EXPECT_TRUE(c.code) << c.code;
    }
    EXPECT_STREQ(platform_category().name(), "guessinggame");
    EXPECT_NE(std::error_code(platform_error::stalled),
              std::error_code(static_cast<int>(platform_error::stalled), std::generic_category()));
    EXPECT_EQ(errno_code(EPIPE), std::errc::broken_pipe);
    EXPECT_FALSE(errno_code(0));
    EXPECT_EQ(errno_code(0), std::error_code());
}

}  // namespace
}  // namespace guessinggame
