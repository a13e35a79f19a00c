// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/gamelog.h"

#include <ostream>

#include "game/logic/format.h"

namespace guessinggame {

void gamelog::header(std::string_view name, int age, double balance) {
    // Assigning rather than appending drops the record before. The leading line feed sets games
    // apart by an empty line.
    record_ = "\nNAME:";
    record_ += name;
    record_ += "\nAGE:";
    append_int(record_, age);
    record_ += '\n';
    amount_line(balance);
    emit();
}

// The number comes from the caller; nothing is counted here.
void gamelog::bet(std::int64_t number, double stake) {
    record_ = "BETAMOUNT";
    append_int(record_, number);
    record_ += ':';
    append_money(record_, stake);
    record_ += '\n';
    emit();
}

void gamelog::won(double amount, double balance) { outcome("WON RS.", amount, balance); }

void gamelog::lost(double stake, double balance) { outcome("LOST RS.", stake, balance); }

// Builds both lines before the one emit, so a result and its balance go out together: won(200,
// 600) gives "WON RS.200\nAMOUNT: RS.600\n".
void gamelog::outcome(std::string_view label, double amount, double balance) {
    record_ = label;
    append_money(record_, amount);
    record_ += '\n';
    amount_line(balance);
    emit();
}

void gamelog::closing(double balance) {
    record_ = "CURRENT AMOUNT IN HAND: RS.";
    append_money(record_, balance);
    record_ += '\n';
    emit();
}

// Only appends: the caller must have started record_ and must call emit afterwards.
void gamelog::amount_line(double balance) {
    record_ += "AMOUNT: RS.";
    append_money(record_, balance);
    record_ += '\n';
}

// One write and one flush a record, so a game cut short keeps every record written before.
void gamelog::emit() {
    // Unformatted and with an explicit size, so the name's bytes go out unchanged.
    out_.write(record_.data(), static_cast<std::streamsize>(record_.size()));
    out_.flush();
}

}  // namespace guessinggame
