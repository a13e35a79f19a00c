// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// history: guess.txt read back: each game, each player's totals and a chart of their net results.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace guessinggame {

// One game as the log tells it.
struct game_summary {
    std::uint64_t number = 0;  // its place among the file's games, from 1
    std::string name;          // masked as the game masks a name
    double deposit = 0;
    std::int64_t rounds = 0;  // rounds settled: a bet that has no outcome yet is none
    std::int64_t won = 0;
    double left = 0;         // the closing line's money, or the last balance logged
    bool finished = false;   // it has its closing line
    bool consistent = true;  // its records add up and come in the game's order

    [[nodiscard]] double net() const noexcept { return left - deposit; }
};

// A player's games added up: the player is a name.
struct player_summary {
    std::string name;
    std::uint64_t games = 0;
    std::int64_t rounds = 0;
    std::int64_t won = 0;
    double deposited = 0;
    double left = 0;
    double best = 0;  // the most money left by one game

    [[nodiscard]] double net() const noexcept { return left - deposited; }
};

// Reads a game log fed in blocks of any size and at any byte, with LF or CR LF line ends and a
// UTF-8 byte-order mark at its start or none. Each game is handed to each_game as it ends: at
// the next game's name, or at the log's end. What it holds is the game being read, one entry a
// player, and the start of a line that a block cut, at most max_record bytes of it: a longer
// line keeps its start only, so no line of the log is ever held whole.
// A line that is no record of the log, or a record before any game's name, is skipped and
// counted. A game whose records do not add up, or come out of order, is marked inconsistent:
// its figures are still what its lines say. A game without its closing line is unfinished: it
// leaves the last balance that it logged.
class log_reader {
public:
    using game_sink = std::function<void(const game_summary&)>;
    // The records that hold one amount.
    enum class amount_record { balance, won, lost, closing };

    // The longest start of a line that is kept: room for a name of max_name bytes and more.
    static constexpr std::size_t max_record = 1100;
    // The bytes of a block ahead that the quick ways of reading the usual records need: a log
    // fed in smaller blocks is read record by record, and reads the same.
    static constexpr std::size_t quick_room = 48;

    explicit log_reader(game_sink each_game);

    // Reads the next bytes of the log.
    void feed(std::string_view bytes);
    // The log has ended: its last line, even without a line feed, and its last game.
    void finish();

    // Every player, in the order of their first game.
    [[nodiscard]] const std::vector<player_summary>& players() const noexcept { return players_; }
    // The lines that were not records of a game.
    [[nodiscard]] std::uint64_t skipped() const noexcept { return skipped_; }

private:
    enum class expect { age, deposit, bet, outcome, balance };

    [[nodiscard]] const char* quick(const char* at, const char* end);
    [[nodiscard]] const char* rounds(const char* at, const char* end);
    void carried_line();
    void line(std::string_view text);
    [[nodiscard]] bool record(std::string_view text);
    void take(amount_record kind, double value);
    void name(std::string_view text);
    void age(std::int64_t years);
    void amount(double value);
    void bet(std::int64_t number, double stake);
    void outcome(bool won, double amount);
    void closing(double value);
    void end_game();
    // Whether a record belongs to a game: before the first name it is skipped. A record after
    // the closing line, or where the game's order has no room for it, makes the game inconsistent.
    [[nodiscard]] bool in_game(bool expected);

    game_sink each_game_;
    std::vector<player_summary> players_;
    std::unordered_map<std::string, std::size_t> player_at_;
    std::uint64_t skipped_ = 0;
    std::uint64_t games_ = 0;

    // The line that a block cut: its first max_record + 1 bytes, and whether more were dropped.
    std::string carry_;
    bool carry_cut_ = false;
    bool at_start_ = true;  // no line has been read yet: a byte-order mark may come

    // The game being read.
    bool open_ = false;
    game_summary game_;
    expect next_ = expect::age;
    double balance_ = 0;
    double stake_ = 0;
    double change_ = 0;  // what the last outcome did to the balance
    std::int64_t bet_number_ = 0;
};

// Writes a log's history to out as the log is fed: the games as they end, then, at finish, the
// players from the highest net result down, a chart of their net results `width` columns wide,
// and how many lines were skipped.
class history {
public:
    explicit history(std::ostream& out);

    void feed(std::string_view bytes);
    void finish(int width);

private:
    void game(const game_summary& g);
    void flush();

    std::ostream& out_;
    std::string text_;
    log_reader reader_;
};

// The games section's line of one game, and the line that heads that section.
void append_game(std::string& out, const game_summary& g);
void append_games_heading(std::string& out);
// The players section and the chart of their net results, `width` columns wide, the players
// from the highest net result down (in the order given where two are alike).
void append_players(std::string& out, std::vector<player_summary> players, int width);
// The closing words on lines that were skipped: none when there were none.
void append_skipped(std::string& out, std::uint64_t skipped);

// The chart's width: COLUMNS's value (columns, null when unset) when it is a whole number of at
// least 1, else the console's width (0 when there is none), else 80; at most max_width.
inline constexpr int max_width = 1000;
[[nodiscard]] int chart_width(const char* columns, int console) noexcept;

}  // namespace guessinggame
