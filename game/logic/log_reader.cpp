// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/log_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "game/base/utf8.h"
#include "game/logic/play.h"
#include "game/logic/utf8_display.h"

namespace guessinggame {

namespace {

// A line ends at an LF or at a CR: the LF of CR LF then ends an empty line, which is nothing.
[[nodiscard]] constexpr bool is_line_end(char c) noexcept { return c == '\n' || c == '\r'; }

// The first line end from p on, or end where there is none. Only the lines whose values are no
// run of digits come here, and each is looked at once.
[[nodiscard]] const char* find_line_end(const char* p, const char* end) noexcept {
    return std::find_if(p, end, is_line_end);
}

// The text from p to end.
[[nodiscard]] std::string_view text(const char* p, const char* end) noexcept {
    return {p, static_cast<std::size_t>(end - p)};
}

// Whether a line, from line to its end at stop, is short enough to be a record.
[[nodiscard]] bool fits_a_record(const char* line, const char* stop) noexcept {
    return static_cast<std::size_t>(stop - line) <= log_reader::max_record;
}

// Whether the text from p to end starts with label.
[[nodiscard]] bool starts(const char* p, const char* end, std::string_view label) noexcept {
    return static_cast<std::size_t>(end - p) >= label.size() && std::memcmp(p, label.data(), label.size()) == 0;
}

// The first letter of a record's label, which picks the labels that a line may start with.
[[nodiscard]] consteval char first(log_record r) noexcept { return label_of(r).front(); }
static_assert(first(log_record::age) == first(log_record::balance));

// The decimal digits at p, and their value: a line that ends where a run of digits does, as
// nearly every record's line does, is read in one pass, its value reckoned and its end found as
// its digits are scanned; any other line's end is looked for, and its text read as a whole.
// This pays, measured without the whole-round path (rounds, which reads its digits so too):
// --history on history_bench's 512 MiB log takes 0.203 s so, and 0.607 s with every line's end
// looked for first and its text read as a whole, 3.0 times as long (three runs of
// `guessinggame_history_bench 512 OTHER` on a tree without the call to rounds, OTHER that tree
// built without the reading of digits here; both with the bench preset, on a virtual AMD EPYC).
struct digits {
    const char* end;
    std::uint64_t value;  // while there are at most amount_digits of them
    // Whether they are one digit to most, from start.
    [[nodiscard]] bool some(const char* start, std::size_t most) const noexcept {
        return end != start && static_cast<std::size_t>(end - start) <= most;
    }
};
// The text read ends in a line end, which no digit is: the digits stop before it.
[[nodiscard]] digits read_digits(const char* p) noexcept {
    std::uint64_t value = 0;
    for (;; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit > 9) return {p, value};
        value = value * 10 + digit;
    }
}
// The most digits whose value the 64 bits of a whole amount or of a count always hold: a run of
// them is that value (an amount's double, its nearest, as read_amount gives it for their text);
// a longer one is read as text.
constexpr std::size_t amount_digits = std::numeric_limits<std::uint64_t>::digits10;
constexpr std::size_t count_digits = std::numeric_limits<std::int64_t>::digits10;

// Whether an amount logged is the one due, as far as the log tells: every amount in it is
// rounded to six significant digits, those that the due one was reckoned from as well. scale is
// the sum of their sizes.
[[nodiscard]] bool adds_up(double logged, double due, double scale) noexcept {
    return logged == due || std::fabs(logged - due) <= 1e-5 * scale;
}

// A name as a terminal may show it, after mask_controls: the controls that reorder text one
// '?' each, and a tab a blank, so that its cells line up.
void mask_for_tables(std::string& name) {
    // A name of ASCII alone, as most are, without a tab, holds neither.
    if (std::all_of(name.begin(), name.end(), [](char c) { return c != '\t' && static_cast<unsigned char>(c) < 0x80; }))
        return;
    std::size_t to = 0;
    for (std::size_t at = 0; at < name.size();) {
        const utf8_char ch = utf8_first(std::string_view(name).substr(at));
        if (ch.length > 1 && is_bidi_control(ch.code)) {
            name[to++] = '?';
            at += ch.length;
        } else if (name[at] == '\t') {
            name[to++] = ' ';
            ++at;
        } else {
            for (const std::size_t end = at + std::max<std::size_t>(ch.length, 1); at < end;) name[to++] = name[at++];
        }
    }
    name.resize(to);
}

}  // namespace

log_reader::log_reader(game_sink each_game) : each_game_(std::move(each_game)) { carry_.reserve(max_record + 2); }

void log_reader::feed(std::string_view bytes) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    if (at == end) return;
    if (!carry_.empty()) at = carry_on(at, end);
    // The lines that end within the block, up to its last line end, are read where they lie.
    const char* last = end;
    while (last > at && !is_line_end(last[-1])) --last;
    read_lines(at, last);
    keep(last, end);
}

// Goes on with the line that the last block cut: up to its line end, if the block holds it,
// and where the block goes on after that.
const char* log_reader::carry_on(const char* at, const char* end) {
    const char* const stop = find_line_end(at, end);
    keep(at, stop);
    if (stop == end) return end;
    read_carried_line();
    return stop + 1;
}

// Keeps the start of a line that a block cut, at most max_record + 1 bytes of it: enough to tell
// a line too long for a record.
void log_reader::keep(const char* at, const char* end) {
    const std::size_t room = max_record + 1 - carry_.size();
    carry_.append(at, std::min(static_cast<std::size_t>(end - at), room));
}

void log_reader::read_carried_line() {
    carry_ += '\n';
    read_lines(carry_.data(), carry_.data() + carry_.size());
    carry_.clear();
}

void log_reader::finish() {
    if (!carry_.empty()) read_carried_line();
    end_game();
}

// Reads the lines from at to end, the last of which ends at end: end[-1] is an LF or a CR.
void log_reader::read_lines(const char* at, const char* end) {
    while (at < end) at = read_line(at, end);
}

// Reads the line at line, and gives where the next one starts.
inline const char* log_reader::read_line(const char* const line, const char* const end) {
    const char* at = line;
    if (*at == utf8_byte_order_mark.front() && starts(at, end, utf8_byte_order_mark)) at += utf8_byte_order_mark.size();
    const auto label = [&](log_record r) {
        if (!starts(at, end, label_of(r))) return false;
        at += label_of(r).size();
        return true;
    };
    switch (*at) {
        case '\n':
        case '\r': return at + 1;  // the empty line that opens a game
        case first(log_record::name):
            if (label(log_record::name)) return name_line(at, end);
            break;
        case first(log_record::age):
            if (label(log_record::age)) return age_line(line, at, end);
            if (label(log_record::balance)) return amount_line<log_record::balance>(line, at, end);
            break;
        case first(log_record::bet):
            if (const char* const past = rounds(at, end); past != at) return past;
            if (label(log_record::bet)) return bet_line(line, at, end);
            break;
        case first(log_record::won):
            if (label(log_record::won)) return amount_line<log_record::won>(line, at, end);
            break;
        case first(log_record::lost):
            if (label(log_record::lost)) return amount_line<log_record::lost>(line, at, end);
            break;
        case first(log_record::closing):
            if (label(log_record::closing)) return amount_line<log_record::closing>(line, at, end);
            break;
        default: break;
    }
    return bad_line(at, end);
}

// A record of one amount, its label read: line is where its line starts, at its amount.
template <log_record kind>
inline const char* log_reader::amount_line(const char* line, const char* at, const char* end) {
    const digits whole = read_digits(at);
    auto value = static_cast<double>(whole.value);
    const char* stop = whole.end;
    if (!whole.some(at, amount_digits) || !is_line_end(*stop)) {
        stop = find_line_end(stop, end);
        const std::optional<double> amount = fits_a_record(line, stop) ? read_amount(text(at, stop)) : std::nullopt;
        if (!amount) return bad_line(stop, end);
        value = *amount;
    }
    if constexpr (kind == log_record::balance)
        balance(value);
    else if constexpr (kind == log_record::closing)
        closing(value);
    else
        outcome(kind, value);
    return stop + 1;
}

inline const char* log_reader::bet_line(const char* line, const char* at, const char* end) {
    const digits number = read_digits(at);
    if (number.some(at, count_digits) && *number.end == bet_separator) {
        const char* const stake_at = number.end + 1;
        const digits stake = read_digits(stake_at);
        if (stake.some(stake_at, amount_digits) && is_line_end(*stake.end)) {
            bet(static_cast<std::int64_t>(number.value), static_cast<double>(stake.value));
            return stake.end + 1;
        }
    }
    const char* const stop = find_line_end(at, end);
    const std::string_view values = text(at, stop);
    const std::size_t separator = values.find(bet_separator);
    if (!fits_a_record(line, stop) || separator == std::string_view::npos) return bad_line(stop, end);
    const std::optional<std::int64_t> count = read_count(values.substr(0, separator));
    const std::optional<double> stake = count ? read_amount(values.substr(separator + 1)) : std::nullopt;
    if (!stake) return bad_line(stop, end);
    bet(*count, *stake);
    return stop + 1;
}

// Reads the rounds from at on while they are laid out as the game writes them: a bet, its
// outcome and the balance after it, their values runs of digits, their lines ended by LF, the
// three of them within the lines read. It gives where the first line that is not such a round
// starts, for read_line to read. Each of a round's records goes through the same rules as
// when its line is read alone, and it is taken here only where read_line would read its line
// as that record with that value.
// This pays: --history on history_bench's 512 MiB log takes 0.160 to 0.175 s with it and 0.202
// to 0.208 s without it, 13.5% to 20.8% less time, 19% the median (six runs of
// `guessinggame_history_bench 512 OTHER`, OTHER this tree built without the call in read_line:
// each run times the two side by side, in turn, medians of five after one that warms the page
// cache; both built with the bench preset, on a virtual AMD EPYC shared with other builds).
// Without it --history is about eight times as fast as the benchmark's awk sum (mawk), with it
// ten times.
// Its digits are read one at a time, by read_digits, as read_line reads them.
inline const char* log_reader::rounds(const char* at, const char* const end) {
    // The longest round read here: every label that it compares then lies within the lines read.
    constexpr std::size_t round_reach = label_of(log_record::bet).size() + count_digits + 1 + amount_digits + 1 +
                                        std::max(label_of(log_record::won).size(), label_of(log_record::lost).size()) +
                                        amount_digits + 1 + label_of(log_record::balance).size() + amount_digits + 1;
    // A record of one whole amount at p: its label, its digits, an LF; and where the next line starts.
    struct amount_record {
        const char* next;  // null where p holds no such record
        std::uint64_t value;
    };
    const auto amount_at = [](const char* p, std::string_view label) noexcept -> amount_record {
        if (std::memcmp(p, label.data(), label.size()) != 0) return {nullptr, 0};
        p += label.size();
        const digits value = read_digits(p);
        if (!value.some(p, amount_digits) || *value.end != '\n') return {nullptr, 0};
        return {value.end + 1, value.value};
    };
    while (static_cast<std::size_t>(end - at) >= round_reach &&
           std::memcmp(at, label_of(log_record::bet).data(), label_of(log_record::bet).size()) == 0) {
        const char* const number_at = at + label_of(log_record::bet).size();
        const digits number = read_digits(number_at);
        if (!number.some(number_at, count_digits) || *number.end != bet_separator) break;
        const char* const stake_at = number.end + 1;
        const digits stake = read_digits(stake_at);
        if (!stake.some(stake_at, amount_digits) || *stake.end != '\n') break;
        const bool won = *(stake.end + 1) == first(log_record::won);
        const amount_record paid = won ? amount_at(stake.end + 1, label_of(log_record::won))
                                       : amount_at(stake.end + 1, label_of(log_record::lost));
        if (paid.next == nullptr) break;
        const amount_record left = amount_at(paid.next, label_of(log_record::balance));
        if (left.next == nullptr) break;
        bet(static_cast<std::int64_t>(number.value), static_cast<double>(stake.value));
        outcome(won ? log_record::won : log_record::lost, static_cast<double>(paid.value));
        balance(static_cast<double>(left.value));
        at = left.next;
    }
    return at;
}

inline const char* log_reader::age_line(const char* line, const char* at, const char* end) {
    const digits years = read_digits(at);
    if (years.some(at, count_digits) && is_line_end(*years.end)) {
        age(static_cast<std::int64_t>(years.value));
        return years.end + 1;
    }
    const char* const stop = find_line_end(at, end);
    const std::optional<std::int64_t> count = fits_a_record(line, stop) ? read_count(text(at, stop)) : std::nullopt;
    if (!count) return bad_line(stop, end);
    age(*count);
    return stop + 1;
}

// A name's line, of any length: a name longer than max_name is cut.
const char* log_reader::name_line(const char* at, const char* end) {
    const char* const stop = find_line_end(at, end);
    name(text(at, stop));
    return stop + 1;
}

// A line that is no record, from at on: skipped and counted.
const char* log_reader::bad_line(const char* at, const char* end) {
    ++skipped_;
    return find_line_end(at, end) + 1;
}

// The rules of the game, one a record, each called for every line that holds its record.

inline bool log_reader::in_game(log_record kind) {
    if (!open_) {
        ++skipped_;  // a record before any game's name is no game's
        return false;
    }
    if (game_.finished || !comes_after(at_, kind)) game_.consistent = false;
    return true;
}

// A name opens a game, and ends the one before.
void log_reader::name(std::string_view text) {
    end_game();
    open_ = true;
    game_.number = ++games_;
    game_.name.assign(text.substr(0, utf8_cut(text, max_name)));
    mask_controls(game_.name);
    mask_for_tables(game_.name);
    game_.deposit = game_.left = 0;
    game_.rounds = game_.won = 0;
    game_.finished = false;
    game_.consistent = true;
    at_ = log_record::name;
    balance_ = stake_ = change_ = 0;
    bet_number_ = 0;
}

inline void log_reader::age(std::int64_t years) {
    if (!in_game(log_record::age)) return;
    if (years < play::min_age) game_.consistent = false;  // the game turns such a player away
    if (at_ == log_record::name) at_ = log_record::age;
}

// The deposit, or the balance after an outcome.
inline void log_reader::balance(double value) {
    if (!in_game(log_record::balance)) return;
    if (at_ == log_record::name || at_ == log_record::age) {
        game_.deposit = value;
        if (!(value > 0)) game_.consistent = false;  // every game starts with money in hand
    } else if (at_ == log_record::won || at_ == log_record::lost) {
        if (!adds_up(value, balance_ + change_, std::fabs(balance_) + std::fabs(change_) + std::fabs(value)))
            game_.consistent = false;
    }
    balance_ = game_.left = value;
    at_ = log_record::balance;
}

inline void log_reader::bet(std::int64_t number, double stake) {
    if (!in_game(log_record::bet)) return;
    // Bets are numbered from 1 in each game; a stake is neither negative nor above the balance.
    if (number - 1 != bet_number_ || !(stake >= 0) || stake > balance_) game_.consistent = false;
    bet_number_ = number;
    stake_ = stake;
    at_ = log_record::bet;
}

// A loss takes the stake; a win pays play::payout times it.
inline void log_reader::outcome(log_record kind, double amount) {
    const bool won = kind == log_record::won;
    if (!in_game(kind)) return;
    if (at_ == log_record::bet &&
        !(won ? adds_up(amount, play::payout * stake_, std::fabs(amount) + play::payout * stake_) : amount == stake_))
        game_.consistent = false;
    ++game_.rounds;
    if (won) ++game_.won;
    change_ = won ? amount : -amount;
    at_ = kind;
}

// The closing line. A bet without its outcome may come before it: the game ended at the number
// prompt, and the stake was never paid.
inline void log_reader::closing(double value) {
    if (!in_game(log_record::closing)) return;
    if (value != balance_) game_.consistent = false;
    balance_ = game_.left = value;
    game_.finished = true;
    at_ = log_record::closing;
}

void log_reader::end_game() {
    if (!open_) return;
    open_ = false;
    each_game_(game_);
}

}  // namespace guessinggame
