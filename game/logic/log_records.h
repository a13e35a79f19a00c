// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// log_records: guess.txt's records, each described once: its label, its place in a game, its values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace guessinggame {

// The records of a game, in the order that the game writes them. A game opens with an empty
// line, then its name, the player's age and the deposit (a balance); then come its rounds, each
// a bet, its outcome (won or lost) and the balance after it; and, when it ends through its
// rounds, the closing line. Each record is one line: its label, its values, a line feed.
enum class log_record : unsigned char { name, age, balance, bet, won, lost, closing };
inline constexpr std::size_t log_records = static_cast<std::size_t>(log_record::closing) + 1;

// Each record's label, in log_record's order, which starts its line; its values follow with
// nothing between: the name, the age, a balance, the bet's number and stake (parted by
// bet_separator), the amount won (ten times the stake), the stake lost, the closing balance.
inline constexpr std::array<std::string_view, log_records> log_labels = {
    "NAME:", "AGE:", "AMOUNT: RS.", "BETAMOUNT", "WON RS.", "LOST RS.", "CURRENT AMOUNT IN HAND: RS.",
};
[[nodiscard]] constexpr std::string_view label_of(log_record r) noexcept {
    return log_labels[static_cast<std::size_t>(r)];
}
// What parts the bet line's number from its stake.
inline constexpr char bet_separator = ':';

// No label is the start of another, so a line that starts with one is that record or none.
static_assert([] {
    for (const std::string_view label : log_labels)
        for (const std::string_view other : log_labels)
            if (label != other && other.starts_with(label)) return false;
    return true;
}());

// The game's order: for each record, the records that may come right after it in a game as
// the game writes it. Nothing comes after the closing line.
[[nodiscard]] constexpr unsigned record_bit(log_record r) noexcept { return 1U << static_cast<unsigned>(r); }
inline constexpr std::array<unsigned, log_records> log_order = [] {
    using enum log_record;
    std::array<unsigned, log_records> order{};
    const auto after = [&order](log_record r) -> unsigned& { return order[static_cast<std::size_t>(r)]; };
    after(name) = record_bit(age);
    after(age) = record_bit(balance);
    after(balance) = record_bit(bet) | record_bit(closing);
    // A game whose input ends at the number prompt closes without the bet's outcome.
    after(bet) = record_bit(won) | record_bit(lost) | record_bit(closing);
    after(won) = after(lost) = record_bit(balance);
    after(closing) = 0;
    return order;
}();
[[nodiscard]] constexpr bool comes_after(log_record last, log_record next) noexcept {
    return (log_order[static_cast<std::size_t>(last)] & record_bit(next)) != 0;
}

// The values, as the records write them: the name as given, counts (the age, the bet number)
// in plain decimal, amounts in the money format (format.h's write_money).
// Each appends one record's lines to out. A game's opening: the empty line, then the name, the
// age and the deposit.
void append_opening(std::string& out, std::string_view name, long long age, double deposit);
void append_bet(std::string& out, std::int64_t number, double stake);
// A round's outcome (log_record::won or log_record::lost, with the amount won or the stake
// lost), and the balance after it.
void append_outcome(std::string& out, log_record outcome, double amount, double balance);
void append_closing(std::string& out, double balance);

// The values read back from their text, all of it: a count is decimal digits alone, within
// 64 bits; an amount is any finite decimal number (input.h's parse_money), as the money format
// and a hand edit write it. Nothing for text that is no such value: its line is no record.
[[nodiscard]] std::optional<std::int64_t> read_count(std::string_view text) noexcept;
[[nodiscard]] std::optional<double> read_amount(std::string_view text);

}  // namespace guessinggame
