// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// error: the one way the platform layer reports a failure, a std::error_code.
#pragma once

#include <system_error>

namespace guessinggame {

// Why something failed: an errno value of std::generic_category() where the system said why (in
// the browser, the page's storage_error, web/host.h), or one of these where the game itself
// decided. Its message() is what the player is told.
enum class platform_error {
    utf16_input = 1,  // the input opens with a UTF-16 byte-order mark
    stalled,          // a write gave way, after an interruption, to a reader that took nothing more
    lock_held,        // the log's lock, which another program kept longer than a game waits
};

[[nodiscard]] const std::error_category& platform_category() noexcept;

[[nodiscard]] inline std::error_code make_error_code(platform_error e) noexcept {
    return {static_cast<int>(e), platform_category()};
}

// The code of an errno value; no error for 0.
[[nodiscard]] inline std::error_code errno_code(int value) noexcept {
    return value == 0 ? std::error_code() : std::error_code(value, std::generic_category());
}

}  // namespace guessinggame

template <>
struct std::is_error_code_enum<guessinggame::platform_error> : std::true_type {};
