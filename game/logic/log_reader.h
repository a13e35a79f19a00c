// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// log_reader: guess.txt read back, fed in blocks of any size, into its games, each checked against the game's rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/base/utf8.h"
#include "game/logic/input.h"
#include "game/logic/log_records.h"

namespace guessinggame {

// One game as the log tells it.
struct game_summary {
    std::uint64_t number = 0;  // its place among the file's games, from 1
    std::string name;          // as a terminal may show it: see log_reader
    double deposit = 0;
    std::int64_t rounds = 0;  // rounds settled: a bet that has no outcome yet is none
    std::int64_t won = 0;
    double left = 0;         // the closing line's money, or the last balance logged
    bool finished = false;   // it has its closing line
    bool consistent = true;  // its records add up and come in the game's order

    // The money left less the deposit: infinite where the two are too far apart for a double.
    [[nodiscard]] double net() const noexcept { return left - deposit; }
};

// Reads a game log, fed in blocks of any size that may cut a line anywhere. Each game is handed
// to each_game as it ends: at the next game's name, or at the log's end.
// Lines end in LF, CR LF or a CR alone, and a UTF-8 byte-order mark at the start of a line is
// dropped, as editors leave them. A line that is no record of the log (garbage, a torn line, an
// amount that is no finite number), or a record before any game's name, is skipped and counted.
// A game whose records do not add up, or do not come in the game's order (log_records), is
// marked inconsistent: its figures are still what its lines say. A game without its closing
// line is unfinished: it leaves the last balance that it logged.
// A name is kept as a terminal may show it: what mask_controls masks, and the controls that
// reorder text (is_bidi_control), are one '?' each, a tab is a blank, and a name longer than
// max_name is cut there between characters. What it holds is the game being read and the start
// of a line that a block cut: at most max_record + 1 bytes of it.
class log_reader {
public:
    using game_sink = std::function<void(const game_summary&)>;

    // The longest line that is read as a record other than a name; a name's line of any length
    // is a name. The start of a longer line that is kept holds a name's first max_name + 1 bytes
    // after its byte-order mark and label, as cutting it between characters needs.
    static constexpr std::size_t max_record = 1100;
    static_assert(max_record >= utf8_byte_order_mark.size() + label_of(log_record::name).size() + max_name);

    explicit log_reader(game_sink each_game);

    // Reads the next bytes of the log.
    void feed(std::string_view bytes);
    // The log has ended: its last line, even without its line end, and its last game.
    void finish();

    // The lines that were not records of a game.
    [[nodiscard]] std::uint64_t skipped() const noexcept { return skipped_; }
    // The bytes kept of the line that the last block cut, however long that line is.
    [[nodiscard]] std::size_t carried() const noexcept { return carry_.size(); }

private:
    [[nodiscard]] const char* carry_on(const char* at, const char* end);
    void keep(const char* at, const char* end);
    void read_carried_line();
    void read_lines(const char* at, const char* end);
    [[nodiscard]] const char* read_line(const char* line, const char* end);
    template <log_record kind>
    [[nodiscard]] const char* amount_line(const char* line, const char* at, const char* end);
    [[nodiscard]] const char* rounds(const char* at, const char* end);
    [[nodiscard]] const char* bet_line(const char* line, const char* at, const char* end);
    [[nodiscard]] const char* age_line(const char* line, const char* at, const char* end);
    [[nodiscard]] const char* name_line(const char* at, const char* end);
    [[nodiscard]] const char* bad_line(const char* at, const char* end);

    // The rules of the game, one a record.
    void name(std::string_view text);
    void age(std::int64_t years);
    void balance(double value);
    void bet(std::int64_t number, double stake);
    void outcome(log_record kind, double amount);
    void closing(double value);
    [[nodiscard]] bool in_game(log_record kind);
    void end_game();

    game_sink each_game_;
    std::uint64_t skipped_ = 0;
    std::uint64_t games_ = 0;

    // The line that a block cut: its first max_record + 1 bytes, and a line feed after them
    // once the line has ended.
    std::string carry_;

    // The game being read.
    bool open_ = false;
    game_summary game_;
    log_record at_ = log_record::name;  // where it is in the game's order: its last record in place
    double balance_ = 0;
    double stake_ = 0;
    double change_ = 0;  // what the last outcome did to the balance
    std::int64_t bet_number_ = 0;
};

}  // namespace guessinggame
