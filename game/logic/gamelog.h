// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// gamelog: the records a game appends to guess.txt, each written whole and flushed at once.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace guessinggame {

// Writes the game's records to a stream, one write call each. A stream that failed to open,
// or fails to write, drops the records; the game runs the same with or without its log, and
// the stream itself (see logfile) tells the player once.
class gamelog {
public:
    explicit gamelog(std::ostream& out) noexcept : out_(out) {}

    // Each record's lines, amounts written as format's write_money does and counts in plain
    // decimal. Opens a game: "\nNAME:name\nAGE:age\nAMOUNT: RS.balance\n", the name as given.
    void header(std::string_view name, int age, double balance);
    // A stake taken, with the game's bet number (1 for its first): "BETAMOUNTnumber:stake\n".
    void bet(std::int64_t number, double stake);
    // A round settled, and the balance after it: "WON RS.amount\n" or "LOST RS.stake\n", then
    // "AMOUNT: RS.balance\n".
    void won(double amount, double balance);
    void lost(double stake, double balance);
    // Closes a game that ended through its rounds: "CURRENT AMOUNT IN HAND: RS.balance\n".
    void closing(double balance);

private:
    void outcome(std::string_view label, double amount, double balance);
    void amount_line(double balance);
    void emit();

    std::ostream& out_;
    std::string record_;
};

}  // namespace guessinggame
