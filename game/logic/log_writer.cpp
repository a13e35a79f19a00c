// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/log_writer.h"

#include <ostream>

#include "game/logic/log_records.h"

namespace guessinggame {

void log_writer::header(std::string_view name, int age, double balance) {
    record_.clear();
    append_opening(record_, name, age, balance);
    emit();
}

void log_writer::bet(std::int64_t number, double stake) {
    record_.clear();
    append_bet(record_, number, stake);
    emit();
}

void log_writer::won(double amount, double balance) {
    record_.clear();
    append_outcome(record_, log_record::won, amount, balance);
    emit();
}

void log_writer::lost(double stake, double balance) {
    record_.clear();
    append_outcome(record_, log_record::lost, stake, balance);
    emit();
}

void log_writer::closing(double balance) {
    record_.clear();
    append_closing(record_, balance);
    emit();
}

// One write and one flush a record, so a game cut short keeps every record written before.
void log_writer::emit() {
    out_.write(record_.data(), static_cast<std::streamsize>(record_.size()));
    out_.flush();
}

}  // namespace guessinggame
