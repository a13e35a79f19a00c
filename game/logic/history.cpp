// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/history.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <system_error>
#include <utility>

#include "game/logic/format.h"
#include "game/logic/input.h"
#include "game/logic/play.h"
#include "game/logic/utf8.h"

namespace guessinggame {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
constexpr std::string_view name_label = "NAME:";
constexpr std::string_view age_label = "AGE:";
constexpr std::string_view amount_label = "AMOUNT: RS.";
constexpr std::string_view bet_label = "BETAMOUNT";
constexpr std::string_view won_label = "WON RS.";
constexpr std::string_view lost_label = "LOST RS.";
constexpr std::string_view closing_label = "CURRENT AMOUNT IN HAND: RS.";

// The records of one amount, and their labels.
constexpr std::pair<std::string_view, log_reader::amount_record> amount_records[] = {
    {amount_label, log_reader::amount_record::balance},
    {won_label, log_reader::amount_record::won},
    {lost_label, log_reader::amount_record::lost},
    {closing_label, log_reader::amount_record::closing},
};
// No label is the start of another: a line that starts with one is that record or none.
static_assert([] {
    for (const auto& [label, kind] : amount_records)
        for (const auto& [other, other_kind] : amount_records)
            if (kind != other_kind && other.starts_with(label)) return false;
    return true;
}());

// An amount as the log writes it. Whole amounts, nearly all of a log's, are read here at once;
// the rest as an answer at the game's prompts is.
[[nodiscard]] std::optional<double> read_amount(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.size() <= 15) {
        std::uint64_t n = 0;
        std::size_t i = 0;
        for (; i < text.size(); ++i) {
            const auto digit = static_cast<unsigned>(text[i]) - '0';
            if (digit > 9) break;
            n = n * 10 + digit;
        }
        if (i == text.size()) return static_cast<double>(n);
    }
    return parse_money(text);
}

// A count as the log writes it: decimal digits alone.
[[nodiscard]] std::optional<std::int64_t> read_count(std::string_view text) noexcept {
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Whether an amount logged is the one due, as far as the log tells: every amount in it is
// rounded to six significant digits, those that the due one was reckoned from as well. scale is
// the sum of their sizes.
[[nodiscard]] bool adds_up(double logged, double due, double scale) noexcept {
    return logged == due || std::fabs(logged - due) <= 1e-5 * scale;
}

// The columns that text takes: one a character, and one a byte that is no part of one.
[[nodiscard]] std::size_t columns(std::string_view text) noexcept {
    // ASCII, as the numbers and most names are, is one column a byte.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return text.size();
    std::size_t n = 0;
    for (std::size_t at = 0; at < text.size(); ++n) at += std::max<std::size_t>(utf8_first(text.substr(at)).length, 1);
    return n;
}

// The bytes of text's first characters that take at most n columns.
[[nodiscard]] std::size_t bytes_in_columns(std::string_view text, std::size_t n) noexcept {
    std::size_t at = 0;
    for (; at < text.size() && n > 0; --n) at += std::max<std::size_t>(utf8_first(text.substr(at)).length, 1);
    return at;
}

// One line of a table: cells set out in columns, each cell apart from the one before by one
// blank at least, so that one too wide for its column pushes the rest along.
class row {
public:
    explicit row(std::string& out) : out_(out) {}
    // Text, then blanks to fill width columns.
    row& left(std::string_view text, std::size_t width) {
        out_ += text;
        const std::size_t used = columns(text);
        if (used < width) out_.append(width - used, ' ');
        return *this;
    }
    // Blanks, then text, to fill width columns; one blank at least.
    row& right(std::string_view text, std::size_t width) {
        const std::size_t used = columns(text);
        out_.append(used < width ? width - used : 1, ' ');
        out_ += text;
        return *this;
    }
    void end(std::string_view tail = {}) {
        out_ += tail;
        out_ += '\n';
    }

private:
    std::string& out_;
};

// A count or an amount as the tables write it, held in place.
class figure {
public:
    [[nodiscard]] static figure money(double x) noexcept {
        figure f;
        f.written(write_money(f.chars_.data(), x));
        return f;
    }
    // A net result: with its sign, + for a gain, none for nothing.
    [[nodiscard]] static figure net_money(double x) noexcept {
        figure f;
        f.chars_[0] = '+';
        f.written(write_money(f.chars_.data() + (x > 0 ? 1 : 0), x));
        return f;
    }
    [[nodiscard]] static figure count(std::int64_t n) noexcept {
        figure f;
        f.written(write_int(f.chars_.data(), n));
        return f;
    }
    [[nodiscard]] static figure count(std::uint64_t n) noexcept {
        return count(static_cast<std::int64_t>(std::min<std::uint64_t>(n, std::numeric_limits<std::int64_t>::max())));
    }

    [[nodiscard]] std::string_view text() const noexcept { return {chars_.data(), size_}; }

private:
    void written(const char* end) noexcept { size_ = static_cast<std::size_t>(end - chars_.data()); }

    std::array<char, number_chars + 1> chars_{};  // a sign, and the number
    std::size_t size_ = 0;
};

// The widths of the tables' columns, which keep a line within 80 columns. A name's column fits
// most names; a longer one pushes the rest of its line along.
constexpr std::size_t number_width = 5;
constexpr std::size_t name_width = 15;
constexpr std::size_t money_width = 10;
constexpr std::size_t rounds_width = 8;
constexpr std::size_t won_width = 6;
constexpr std::size_t games_width = 7;
constexpr std::size_t deposited_width = 11;

// The order of the players' table: a net result that is no number (the sum of amounts too large
// to add) comes last.
[[nodiscard]] double rank(const player_summary& p) noexcept {
    const double net = p.net();
    return std::isnan(net) ? -std::numeric_limits<double>::infinity() : net;
}

// How many of half's places a bar of net fills, when the largest net result has size top.
[[nodiscard]] std::size_t bar_length(double net, double top, std::size_t half) noexcept {
    const double size = std::fabs(net);
    if (!(size > 0)) return 0;  // top, the largest size of all, is then more than 0 as well
    double share = std::isinf(top) ? (std::isinf(size) ? 1 : 0) : size / top;
    share = std::min(share, 1.0);
    const auto length = static_cast<std::size_t>(std::lround(share * static_cast<double>(half)));
    return std::max<std::size_t>(length, 1);  // a net result that is not nothing shows
}

void append_chart(std::string& out, const std::vector<player_summary>& players, int width) {
    std::size_t names = 1;
    double top = 0;
    for (const player_summary& p : players) {
        names = std::max(names, std::min(columns(p.name), name_width));
        if (const double size = std::fabs(p.net()); size > top) top = size;
    }
    // "  name |": the rest, half on each side of the centre line.
    const std::size_t fixed = names + 4;
    const auto columns_given = static_cast<std::size_t>(std::max(width, 0));
    const std::size_t room = columns_given > fixed + 1 ? columns_given - fixed : 2;
    const std::size_t half = room / 2;
    out += "Net results";
    if (top > 0 && std::isfinite(top)) {
        out += ", one # for about ";
        append_money(out, top / static_cast<double>(half));
    }
    out += '\n';
    for (const player_summary& p : players) {
        out += "  ";
        const std::string_view name(p.name.data(), bytes_in_columns(p.name, names));
        row(out).left(name, names);
        out += ' ';
        const std::size_t length = bar_length(p.net(), top, half);
        if (p.net() < 0) {
            out.append(half - length, ' ');
            out.append(length, '#');
            out += '|';
        } else {
            out.append(half, ' ');
            out += '|';
            out.append(length, '#');
        }
        out += '\n';
    }
}

// Eight bytes from p, the first lowest, whatever the machine's order.
[[nodiscard]] std::uint64_t eight_bytes(const char* p) noexcept {
    std::uint64_t bytes = 0;
    if constexpr (std::endian::native == std::endian::little)
        std::memcpy(&bytes, p, sizeof bytes);
    else
        for (int i = 0; i < 8; ++i) bytes |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    return bytes;
}

// Eight bytes from p, each less '0' (its bits flipped where '0' has them): a digit is then its
// value, from 0 to 9, and any other byte more than 9. The first byte is lowest.
[[nodiscard]] std::uint64_t eight_digits(const char* p) noexcept { return eight_bytes(p) ^ 0x3030303030303030U; }

// How many of eight_digits' bytes, from the first, are digits: adding 0x76 sets the top bit of
// a byte that is none, or the byte's own top bit is set. Only such a byte carries into the next,
// so the first byte whose top bit is set is the first that is no digit.
[[nodiscard]] int digit_count(std::uint64_t digits) noexcept {
    const std::uint64_t none = ((digits + 0x7676767676767676U) | digits) & 0x8080808080808080U;
    return std::countr_zero(none) / 8;
}

// The value of eight digits, with leading zeros, as eight_digits' first length digits moved to
// the top give them: reckoned eight at a time.
[[nodiscard]] std::uint64_t top_digits_value(std::uint64_t x) noexcept {
    x = x * 10 + (x >> 8);
    x = (((x & 0x000000FF000000FFU) * (100 + (1000000ULL << 32))) +
         (((x >> 16) & 0x000000FF000000FFU) * (1 + (10000ULL << 32)))) >>
        32;
    return x;
}

// The value of eight_digits' first length digits (1 to 7).
[[nodiscard]] std::uint64_t digits_value(std::uint64_t digits, int length) noexcept {
    return top_digits_value(digits << (64 - 8 * length));
}

// Whether p goes on with label; p is then past it.
template <std::size_t n>
[[nodiscard]] bool skip(const char*& p, const char (&label)[n]) noexcept {
    if (std::memcmp(p, label, n - 1) != 0) return false;
    p += n - 1;
    return true;
}

// A number of one to seven digits at p, and p past it: false for none, or for more.
[[nodiscard]] inline bool number_at(const char*& p, std::uint64_t& value) noexcept {
    const std::uint64_t digits = eight_digits(p);
    const int length = digit_count(digits);
    if (length == 0 || length == 8) return false;
    value = digits_value(digits, length);
    p += length;
    return true;
}

// A line's end at p, and p past it: false where the line goes on.
[[nodiscard]] bool line_end_at(const char*& p) noexcept {
    if (*p == '\n') {
        ++p;
        return true;
    }
    if (p[0] != '\r' || p[1] != '\n') return false;
    p += 2;
    return true;
}

// A record of one whole amount of up to seven digits at p, ended by its line end, and p past it.
template <std::size_t n>
[[nodiscard]] bool quick_amount(const char*& p, const char (&label)[n], std::uint64_t& value) noexcept {
    return skip(p, label) && number_at(p, value) && line_end_at(p);
}

// Whether a line's end, of eol bytes (1 for LF, 2 for CR LF), is at p.
template <int eol>
[[nodiscard]] bool line_ends_at(const char* p) noexcept {
    if constexpr (eol == 1) {
        return p[0] == '\n';
    } else {
        return p[0] == '\r' && p[1] == '\n';
    }
}

// A whole amount of one to seven digits, ended by a line end of eol bytes (1 for LF, 2 for
// CR LF), as read at its start: its bytes as eight_digits reads them, its length (0 for no such
// amount) and its value.
struct whole_amount {
    std::uint64_t digits = 0;
    int length = 0;
    std::uint64_t value = 0;
};

template <int eol>
[[nodiscard]] inline whole_amount whole_amount_at(const char* p) noexcept {
    whole_amount a{eight_digits(p)};
    const int length = digit_count(a.digits);
    if (length == 0 || length == 8 || !line_ends_at<eol>(p + length)) return a;
    a.length = length;
    a.value = digits_value(a.digits, length);
    return a;
}

// A bet's number and the colon after it as eight_bytes reads them, for the bets of a game that
// follow each other: each the one before plus one.
class bet_number_text {
public:
    explicit bet_number_text(std::uint64_t number) noexcept { set(number); }

    [[nodiscard]] std::uint64_t number() const noexcept { return number_; }
    // Its digits: 8 for a number too long for read_rounds.
    [[nodiscard]] int length() const noexcept { return length_; }
    // Whether eight_bytes' bytes begin with it.
    [[nodiscard]] bool begins(std::uint64_t bytes) const noexcept { return ((bytes ^ text_) & mask_) == 0; }

    void next() noexcept {
        ++number_;
        if (--to_ten_ == 0)
            set(number_);
        else
            text_ += unit_;  // the last digit, one more
    }

private:
    void set(std::uint64_t number) noexcept {
        number_ = number;
        to_ten_ = 10 - static_cast<int>(number % 10);
        length_ = 1;
        for (std::uint64_t n = number; n >= 10 && length_ < 8; n /= 10) ++length_;
        if (length_ > 7) {
            mask_ = text_ = unit_ = 0;
            return;
        }
        text_ = std::uint64_t{':'} << (8 * length_);
        for (int i = length_ - 1; i >= 0; --i, number /= 10) text_ |= ('0' + number % 10) << (8 * i);
        mask_ = length_ == 7 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * length_ + 8)) - 1;
        unit_ = std::uint64_t{1} << (8 * length_ - 8);
    }

    std::uint64_t number_ = 0;
    int to_ten_ = 0;  // the bets until the last digit is 0 again
    int length_ = 1;
    std::uint64_t text_ = 0;
    std::uint64_t mask_ = 0;
    std::uint64_t unit_ = 0;
};

// What a game carries from one round to the next, and the rounds read. The balance is whole.
struct round_run {
    std::uint64_t balance = 0;
    std::uint64_t bet = 0;    // the last bet's number
    std::uint64_t stake = 0;  // the last bet's stake
    bool won = false;         // the last bet's outcome
    std::int64_t rounds = 0;
    std::int64_t won_rounds = 0;
};

// The bytes that read_rounds may look at from a round's start: its three lines, of 26, 17 and 20
// bytes at most, and the 8 bytes that a number's read looks at.
constexpr std::ptrdiff_t round_reach = 80;
static_assert(round_reach >= static_cast<std::ptrdiff_t>(log_reader::quick_room));

// The outcome of a bet of `bet` at p, ended by a line end of eol bytes, and where it ends; null
// where p holds no such outcome. A stake lost is written as the bet wrote it: with a line feed
// after it, one byte more of the bet's is compared, and the line's end is then known. A stake
// won is paid ten times.
template <int eol>
[[nodiscard]] inline const char* outcome_at(const char* p, const whole_amount& bet, bool& won,
                                            std::uint64_t& paid) noexcept {
    won = p[0] == 'W';
    if (!won) {
        const int same = eol == 1 ? bet.length + 1 : bet.length;
        const bool as_bet = ((eight_digits(p + 8) ^ bet.digits) & (~std::uint64_t{0} >> (64 - 8 * same))) == 0;
        if (!skip(p, "LOST RS.") || !as_bet || (eol != 1 && !line_ends_at<eol>(p + bet.length))) return nullptr;
        paid = bet.value;
        return p + bet.length + eol;
    }
    const whole_amount won_amount = whole_amount_at<eol>(p + 7);
    if (!skip(p, "WON RS.") || won_amount.length == 0 || won_amount.value != std::uint64_t{play::payout} * bet.value)
        return nullptr;
    paid = won_amount.value;
    return p + won_amount.length + eol;
}

// Reads a game's rounds, each a bet, its outcome and the balance after it, as the game writes
// them: whole amounts of up to seven digits that add up exactly, lines ended by eol bytes (1 for
// LF, 2 for CR LF). It stops at the first round that is not such a round, or that the block may
// end within, and gives where that round starts, for its records to be read one by one.
// The bet's number is the one due, so its text is known; a stake lost is the bet's, byte for
// byte; and the next line's start follows from the amounts' lengths alone, in few steps.
template <int eol>
[[nodiscard]] const char* read_rounds(const char* p, const char* end, round_run& run) noexcept {
    // The game's figures are kept here as the rounds go, where no byte read can change them.
    round_run now = run;
    bet_number_text count(run.bet + 1);
    for (const char* q = p; count.length() < 8 && end - p >= round_reach; p = q, count.next()) {
        if (!skip(q, "BETAMOUNT") || !count.begins(eight_bytes(q))) break;
        q += count.length() + 1;
        const whole_amount bet = whole_amount_at<eol>(q);
        if (bet.length == 0 || bet.value > now.balance) break;
        bool won = false;
        std::uint64_t paid = 0;
        q = outcome_at<eol>(q + bet.length + eol, bet, won, paid);
        if (q == nullptr || !skip(q, "AMOUNT: RS.")) break;
        const whole_amount left = whole_amount_at<eol>(q);
        if (left.length == 0 || left.value != (won ? now.balance + paid : now.balance - bet.value)) break;
        q += left.length + eol;
        now.balance = left.value;
        now.stake = bet.value;
        now.won = won;
        now.won_rounds += won ? 1 : 0;
    }
    now.bet = count.number() - 1;
    now.rounds = static_cast<std::int64_t>(now.bet - run.bet);
    run = now;
    return p;
}

}  // namespace

log_reader::log_reader(game_sink each_game) : each_game_(std::move(each_game)) { carry_.reserve(max_record + 2); }

// Reads the usual lines at once, without looking for their end first: records that the log
// writes with whole amounts of up to seven digits, and the empty line before a game. It stops
// at the first line that is none of them, or that the block may end within, and gives where
// that line starts, for line() to read. The two read every line alike.
const char* log_reader::quick(const char* at, const char* end) {
    // What is read of a line here at most: a label of 27 bytes, then 8 bytes for the amount and
    // CR LF; or the bet line's label and 8 bytes for each of its two numbers.
    constexpr auto reach = static_cast<std::ptrdiff_t>(quick_room);
    if (at_start_) return at;
    for (const char* p = at; end - at >= reach; at = p) {
        std::uint64_t n = 0;
        std::uint64_t count = 0;
        bool read = false;
        amount_record kind = amount_record::balance;
        switch (*at) {
            case '\n': ++p; continue;
            case 'A': read = quick_amount(p, "AMOUNT: RS.", n); break;
            case 'W':
                read = quick_amount(p, "WON RS.", n);
                kind = amount_record::won;
                break;
            case 'L':
                read = quick_amount(p, "LOST RS.", n);
                kind = amount_record::lost;
                break;
            case 'C':
                read = quick_amount(p, "CURRENT AMOUNT IN HAND: RS.", n);
                kind = amount_record::closing;
                break;
            case 'B':
                if (const char* const past = rounds(at, end); past != at) {
                    p = past;
                    continue;
                }
                read = skip(p, "BETAMOUNT") && number_at(p, count) && *p++ == ':' && number_at(p, n) && line_end_at(p);
                if (read) {
                    bet(static_cast<std::int64_t>(count), static_cast<double>(n));
                    continue;
                }
                break;
            default: break;
        }
        if (!read) return at;
        take(kind, static_cast<double>(n));
    }
    return at;
}

// Reads whole rounds at once while the game waits for a bet and holds a whole balance: see
// read_rounds. A round read here leaves the game as its three records read one by one would.
const char* log_reader::rounds(const char* at, const char* end) {
    // The largest balance that read_rounds reckons with: any sum of it and an amount of seven
    // digits is a double's exactly.
    constexpr double largest = 1e15;
    if (!open_ || game_.finished || next_ != expect::bet || end - at < round_reach || !(balance_ >= 0) ||
        !(balance_ <= largest) || balance_ != std::floor(balance_))
        return at;
    round_run run{static_cast<std::uint64_t>(balance_), static_cast<std::uint64_t>(bet_number_)};
    // The round's lines end as its first one does. at holds the bet's label, so a line feed
    // found is past it.
    const auto* const lf = static_cast<const char*>(std::memchr(at, '\n', round_reach));
    const char* const past =
        lf != nullptr && lf[-1] == '\r' ? read_rounds<2>(at, end, run) : read_rounds<1>(at, end, run);
    if (run.rounds == 0) return past;
    bet_number_ = static_cast<std::int64_t>(run.bet);
    stake_ = static_cast<double>(run.stake);
    change_ = run.won ? play::payout * stake_ : -stake_;
    balance_ = game_.left = static_cast<double>(run.balance);
    game_.rounds += run.rounds;
    game_.won += run.won_rounds;
    return past;
}

void log_reader::feed(std::string_view bytes) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at < end) {
        // quick stops short of the block's end, at the start of a line.
        if (carry_.empty()) at = quick(at, end);
        const auto* const lf = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        const char* const stop = lf != nullptr ? lf : end;
        const auto length = static_cast<std::size_t>(stop - at);
        if (lf != nullptr && carry_.empty()) {
            // A line whole within the block.
            std::string_view text(at, length);
            if (text.ends_with('\r')) text.remove_suffix(1);
            line(text.substr(0, max_record + 1));
        } else {
            // A line that a block cut: its start is kept, and its carriage return with it while
            // there is room for one after the text kept.
            const std::size_t room = max_record + 2 - carry_.size();
            carry_.append(at, std::min(length, room));
            carry_cut_ = carry_cut_ || length > room;
            if (lf == nullptr) return;
            carried_line();
        }
        at = stop + 1;
    }
}

void log_reader::carried_line() {
    std::string_view text(carry_);
    if (!carry_cut_ && text.ends_with('\r')) text.remove_suffix(1);
    line(text.substr(0, max_record + 1));
    carry_.clear();
    carry_cut_ = false;
}

void log_reader::finish() {
    if (!carry_.empty()) carried_line();
    end_game();
}

// text is a line without its line end, cut after max_record + 1 bytes: one longer than
// max_record is a name or no record at all.
void log_reader::line(std::string_view text) {
    if (at_start_) {
        at_start_ = false;
        if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
    }
    if (text.empty()) return;  // the empty line that opens a game
    if (text.starts_with(name_label)) {
        name(text.substr(name_label.size()));
        return;
    }
    if (text.size() > max_record || !record(text)) ++skipped_;
}

// Reads a record other than a name: false when text is none.
bool log_reader::record(std::string_view text) {
    if (text.starts_with(age_label)) {
        const std::optional<std::int64_t> years = read_count(text.substr(age_label.size()));
        if (!years) return false;
        age(*years);
        return true;
    }
    if (text.starts_with(bet_label)) {
        const std::string_view rest = text.substr(bet_label.size());
        const std::size_t colon = rest.find(':');
        if (colon == std::string_view::npos) return false;
        const std::optional<std::int64_t> number = read_count(rest.substr(0, colon));
        const std::optional<double> stake = number ? read_amount(rest.substr(colon + 1)) : std::nullopt;
        if (!stake) return false;
        bet(*number, *stake);
        return true;
    }
    for (const auto& [label, kind] : amount_records) {
        if (!text.starts_with(label)) continue;
        const std::optional<double> value = read_amount(text.substr(label.size()));
        if (value) take(kind, *value);
        return value.has_value();
    }
    return false;
}

// A record of one amount.
void log_reader::take(amount_record kind, double value) {
    switch (kind) {
        case amount_record::balance: amount(value); return;
        case amount_record::won: outcome(true, value); return;
        case amount_record::lost: outcome(false, value); return;
        case amount_record::closing: closing(value); return;
    }
}

bool log_reader::in_game(bool expected) {
    if (!open_) {
        ++skipped_;
        return false;
    }
    if (!expected || game_.finished) game_.consistent = false;
    return true;
}

// A name opens a game, and ends the one before. It is kept as the game keeps a name typed.
void log_reader::name(std::string_view text) {
    end_game();
    open_ = true;
    game_ = game_summary{};
    game_.number = ++games_;
    game_.name.assign(text.substr(0, utf8_cut(text, max_name)));
    mask_controls(game_.name);
    next_ = expect::age;
    balance_ = stake_ = change_ = 0;
    bet_number_ = 0;
}

void log_reader::age(std::int64_t years) {
    if (!in_game(next_ == expect::age)) return;
    if (years < play::min_age) game_.consistent = false;  // the game turns such a player away
    if (next_ == expect::age) next_ = expect::deposit;
}

// The deposit, or the balance after an outcome.
void log_reader::amount(double value) {
    if (!in_game(next_ == expect::deposit || next_ == expect::balance)) return;
    switch (next_) {
        case expect::age:
        case expect::deposit:
            game_.deposit = value;
            if (!(value > 0)) game_.consistent = false;  // every game starts with money in hand
            break;
        case expect::balance:
            if (!adds_up(value, balance_ + change_, std::fabs(balance_) + std::fabs(change_) + std::fabs(value)))
                game_.consistent = false;
            break;
        case expect::bet:
        case expect::outcome: break;
    }
    balance_ = game_.left = value;
    next_ = expect::bet;
}

void log_reader::bet(std::int64_t number, double stake) {
    if (!in_game(next_ == expect::bet)) return;
    // Bets are numbered from 1 in each game; a stake is neither negative nor above the balance.
    if (number - 1 != bet_number_ || !(stake >= 0) || stake > balance_) game_.consistent = false;
    bet_number_ = number;
    stake_ = stake;
    next_ = expect::outcome;
}

void log_reader::outcome(bool won, double amount) {
    const bool expected = next_ == expect::outcome;
    if (!in_game(expected)) return;
    if (expected &&
        !(won ? adds_up(amount, play::payout * stake_, std::fabs(amount) + play::payout * stake_) : amount == stake_))
        game_.consistent = false;
    ++game_.rounds;
    if (won) ++game_.won;
    change_ = won ? amount : -amount;
    next_ = expect::balance;
}

// The closing line. A bet without its outcome may come before it: the game ended at the number
// prompt, and the stake was never paid.
void log_reader::closing(double value) {
    const bool expected = next_ == expect::bet || next_ == expect::outcome;
    if (!in_game(expected)) return;
    if (value != balance_) game_.consistent = false;
    balance_ = game_.left = value;
    game_.finished = true;
    next_ = expect::bet;
}

void log_reader::end_game() {
    if (!open_) return;
    open_ = false;
    const auto [at, added] = player_at_.try_emplace(game_.name, players_.size());
    if (added) players_.push_back(player_summary{game_.name});
    player_summary& p = players_[at->second];
    if (p.games == 0 || game_.left > p.best) p.best = game_.left;
    ++p.games;
    p.rounds += game_.rounds;
    p.won += game_.won;
    p.deposited += game_.deposit;
    p.left += game_.left;
    each_game_(game_);
}

void append_games_heading(std::string& out) {
    out += "Games\n";
    row(out)
        .right("#", number_width)
        .left("  Name", name_width + 2)
        .right("Deposit", money_width)
        .right("Rounds", rounds_width)
        .right("Won", won_width)
        .right("Left", money_width)
        .right("Net", money_width)
        .end();
}

void append_game(std::string& out, const game_summary& g) {
    row(out)
        .right(figure::count(g.number).text(), number_width)
        .left("  ", 2)
        .left(g.name, name_width)
        .right(figure::money(g.deposit).text(), money_width)
        .right(figure::count(g.rounds).text(), rounds_width)
        .right(figure::count(g.won).text(), won_width)
        .right(figure::money(g.left).text(), money_width)
        .right(figure::net_money(g.net()).text(), money_width)
        .end(!g.finished ? (g.consistent ? "  unfinished" : "  unfinished, inconsistent")
                         : (g.consistent ? "" : "  inconsistent"));
}

void append_players(std::string& out, std::vector<player_summary> players, int width) {
    std::stable_sort(players.begin(), players.end(),
                     [](const player_summary& a, const player_summary& b) { return rank(a) > rank(b); });
    out += "Players\n";
    row(out)
        .left("  Name", name_width + 2)
        .right("Games", games_width)
        .right("Rounds", rounds_width)
        .right("Won", won_width)
        .right("Deposited", deposited_width)
        .right("Left", money_width)
        .right("Net", money_width)
        .right("Best", money_width)
        .end();
    for (const player_summary& p : players) {
        out += "  ";
        row(out)
            .left(p.name, name_width)
            .right(figure::count(p.games).text(), games_width)
            .right(figure::count(p.rounds).text(), rounds_width)
            .right(figure::count(p.won).text(), won_width)
            .right(figure::money(p.deposited).text(), deposited_width)
            .right(figure::money(p.left).text(), money_width)
            .right(figure::net_money(p.net()).text(), money_width)
            .right(figure::money(p.best).text(), money_width)
            .end();
    }
    out += '\n';
    append_chart(out, players, width);
}

void append_skipped(std::string& out, std::uint64_t skipped) {
    if (skipped == 0) return;
    out += figure::count(skipped).text();
    out += skipped == 1 ? " line is not a record of a game and was skipped\n"
                        : " lines are not records of a game and were skipped\n";
}

history::history(std::ostream& out) : out_(out), reader_([this](const game_summary& g) { game(g); }) {}

void history::game(const game_summary& g) {
    if (g.number == 1) append_games_heading(text_);
    append_game(text_, g);
}

void history::feed(std::string_view bytes) {
    reader_.feed(bytes);
    // The games go out as they are read, a few hundred lines at a time.
    if (text_.size() >= 16384) flush();
}

void history::finish(int width) {
    reader_.finish();
    if (reader_.players().empty()) {
        text_ += "The log holds no games.\n";
    } else {
        text_ += '\n';
        append_players(text_, reader_.players(), width);
    }
    if (reader_.skipped() != 0) text_ += '\n';
    append_skipped(text_, reader_.skipped());
    flush();
    out_.flush();
}

void history::flush() {
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
}

int chart_width(const char* columns, int console) noexcept {
    if (columns != nullptr) {
        const std::string_view text(columns);
        int n = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (ec == std::errc{} && end == text.data() + text.size() && n >= 1) return std::min(n, max_width);
    }
    if (console >= 1) return std::min(console, max_width);
    return 80;
}

}  // namespace guessinggame
