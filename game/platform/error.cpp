// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The platform layer's own failures, told in the player's words.
#include "game/platform/error.h"

#include <string>

namespace guessinggame {

namespace {

class category final : public std::error_category {
public:
    [[nodiscard]] const char* name() const noexcept override { return "guessinggame"; }
    [[nodiscard]] std::string message(int value) const override {
        switch (static_cast<platform_error>(value)) {
            case platform_error::utf16_input: return "UTF-16 text; answers are read as UTF-8";
            case platform_error::stalled: return "writing stalled after an interruption";
            case platform_error::lock_held: return "another program holds its lock";
        }
        return "unknown error";
    }
};

}  // namespace

const std::error_category& platform_category() noexcept {
    static const category instance;
    return instance;
}

}  // namespace guessinggame
