// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// log_writer: the records a game appends to guess.txt, each written whole and flushed at once.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace guessinggame {

// Writes the game's records (see log_records) to a stream, one write call each. A stream that
// failed to open, or fails to write, drops the records; the game runs the same with or without
// its log, and the stream itself (the platform's log_file) tells the player once.
class log_writer {
public:
    explicit log_writer(std::ostream& out) noexcept : out_(out) {}

    // Opens a game: the empty line, the name as given, the age and the deposit.
    void header(std::string_view name, int age, double balance);
    // A stake taken, with the game's bet number (1 for its first).
    void bet(std::int64_t number, double stake);
    // A round settled, and the balance after it.
    void won(double amount, double balance);
    void lost(double stake, double balance);
    // Closes a game that ended through its rounds.
    void closing(double balance);

private:
    void emit();

    std::ostream& out_;
    std::string record_;
};

}  // namespace guessinggame
