// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// log_lock: the bytes of guess.txt that every game locks around a record, on every platform.
#pragma once

#include <cstdint>

namespace guessinggame {

// One byte at 2^63 - 2, far past any end the file will have, so that the lock never keeps a
// reader, or the taking out of a failed record, from the file's own bytes. Games of every build
// lock the same byte: Wine keeps a Windows game's lock of it as a POSIX record lock of it.
inline constexpr std::int64_t log_lock_start = 0x7FFFFFFFFFFFFFFE;
inline constexpr std::int64_t log_lock_length = 1;

}  // namespace guessinggame
