// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/log_records.h"

#include <charconv>
#include <system_error>

#include "game/logic/format.h"
#include "game/logic/input.h"

namespace guessinggame {

namespace {

// One record's line of one amount: its label, the amount, the line feed.
void append_amount_line(std::string& out, log_record r, double amount) {
    out += label_of(r);
    append_money(out, amount);
    out += '\n';
}

}  // namespace

// The deposit goes out under the balance label, so an opening ends as a settled round does, and a
// bet or the closing line may follow either.
void append_opening(std::string& out, std::string_view name, long long age, double deposit) {
    out += '\n';
    out += label_of(log_record::name);
    out += name;
    out += '\n';
    out += label_of(log_record::age);
    append_int(out, age);
    out += '\n';
    append_amount_line(out, log_record::balance, deposit);
}

// The label runs straight into the number, so bet_separator alone shows where the number ends: 12
// and 2.25 give BETAMOUNT12:2.25.
void append_bet(std::string& out, std::int64_t number, double stake) {
    out += label_of(log_record::bet);
    append_int(out, number);
    out += bet_separator;
    append_money(out, stake);
    out += '\n';
}

// The balance must already include this outcome; nothing here computes or checks it.
void append_outcome(std::string& out, log_record outcome, double amount, double balance) {
    append_amount_line(out, outcome, amount);
    append_amount_line(out, log_record::balance, balance);
}

void append_closing(std::string& out, double balance) { append_amount_line(out, log_record::closing, balance); }

std::optional<std::int64_t> read_count(std::string_view text) noexcept {
    // from_chars takes a minus sign, which a count never has.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "9223372036854775808" sets ec because it overflows, while "1.0"
    // parses as 1 without an error and is refused only because end stops at the point.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Unlike a count, an amount may be negative: "-0.5" reads as -0.5.
std::optional<double> read_amount(std::string_view text) { return parse_money(text); }

}  // namespace guessinggame
