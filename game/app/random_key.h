// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// random_key: a hash key drawn from the system's randomness, which the logic never draws itself.
#pragma once

#include "game/logic/keyed_hash.h"

namespace guessinggame {

// A key of the system's randomness (std::random_device), drawn afresh for each call; where the
// system has none, one taken from the clock.
[[nodiscard]] hash_key random_hash_key() noexcept;

}  // namespace guessinggame
