// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/history_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <system_error>

#include "game/logic/format.h"
#include "game/logic/utf8_display.h"

namespace guessinggame {

namespace {

// One line of a table: cells set out in columns by the columns their text takes on a terminal,
// each cell apart from the one before by one blank at least, so that one too wide for its
// column pushes the rest along.
class row {
public:
    explicit row(std::string& out) : out_(out) {}
    // Text, then blanks to fill width columns.
    row& left(std::string_view text, std::size_t width) {
        out_ += text;
        const std::size_t used = text_columns(text);
        if (used < width) out_.append(width - used, ' ');
        return *this;
    }
    // Blanks, then text, to fill width columns; one blank at least.
    row& right(std::string_view text, std::size_t width) {
        const std::size_t used = text_columns(text);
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

// A count or an amount as the tables write it, held in place. An amount too large for a double
// (a sum) is shown as "too large", and -0 as 0.
class figure {
public:
    [[nodiscard]] static figure money(double x) noexcept {
        figure f;
        if (!f.too_large(x)) f.written(write_money(f.chars_.data(), x + 0.0));
        return f;
    }
    // A net result: with its sign, + for a gain, none for nothing.
    [[nodiscard]] static figure net_money(double x) noexcept {
        figure f;
        if (f.too_large(x)) return f;
        f.chars_[0] = '+';
        f.written(write_money(f.chars_.data() + (x > 0 ? 1 : 0), x + 0.0));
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
    static constexpr std::string_view too_large_text = "too large";

    void written(const char* end) noexcept { size_ = static_cast<std::size_t>(end - chars_.data()); }
    [[nodiscard]] bool too_large(double x) noexcept {
        if (std::isfinite(x)) return false;
        std::copy(too_large_text.begin(), too_large_text.end(), chars_.begin());
        size_ = too_large_text.size();
        return true;
    }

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

// The text made is written once it holds this much: a few hundred lines at a time.
constexpr std::size_t flush_at = 16384;

// How many of half's places a bar of net fills, when the largest net result that can be shown
// has size top: a net result too large for a double fills them all, and one that is no number
// none.
[[nodiscard]] std::size_t bar_length(double net, double top, std::size_t half) noexcept {
    const double size = std::fabs(net);
    if (!(size > 0)) return 0;
    if (std::isinf(size)) return half;
    // top, the largest finite size of all, is then more than 0 as well.
    const double share = std::min(size / top, 1.0);
    const auto length = static_cast<std::size_t>(std::lround(share * static_cast<double>(half)));
    return std::max<std::size_t>(length, 1);  // a net result that is not nothing shows
}

}  // namespace

history_report::history_report(std::ostream& out, hash_key key)
    : out_(out), players_(key), reader_([this](const game_summary& g) { game(g); }) {}

void history_report::game(const game_summary& g) {
    if (g.number == 1) {
        text_ += "Games\n";
        row(text_)
            .right("#", number_width)
            .left("  Name", name_width + 2)
            .right("Deposit", money_width)
            .right("Rounds", rounds_width)
            .right("Won", won_width)
            .right("Left", money_width)
            .right("Net", money_width)
            .end();
    }
    row(text_)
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
    players_.add(g);
    flush_some();
}

void history_report::feed(std::string_view bytes) { reader_.feed(bytes); }

void history_report::finish(int width) {
    reader_.finish();
    if (players_.size() == 0) {
        text_ += "The log holds no games.\n";
    } else {
        const std::vector<std::size_t> order = players_.by_net();
        text_ += '\n';
        players_table(order);
        text_ += '\n';
        chart(order, width);
    }
    if (const std::uint64_t skipped = reader_.skipped(); skipped != 0) {
        text_ += '\n';
        text_ += figure::count(skipped).text();
        text_ += skipped == 1 ? " line is not a record of a game and was skipped\n"
                              : " lines are not records of a game and were skipped\n";
    }
    flush();
    out_.flush();
}

void history_report::players_table(const std::vector<std::size_t>& order) {
    text_ += "Players\n";
    row(text_)
        .left("  Name", name_width + 2)
        .right("Games", games_width)
        .right("Rounds", rounds_width)
        .right("Won", won_width)
        .right("Deposited", deposited_width)
        .right("Left", money_width)
        .right("Net", money_width)
        .right("Best", money_width)
        .end();
    for (const std::size_t place : order) {
        const player_summary& p = players_[place];
        text_ += "  ";
        row(text_)
            .left(p.name, name_width)
            .right(figure::count(p.games).text(), games_width)
            .right(figure::count(p.rounds).text(), rounds_width)
            .right(figure::count(p.won).text(), won_width)
            .right(figure::money(p.deposited).text(), deposited_width)
            .right(figure::money(p.left).text(), money_width)
            .right(figure::net_money(p.net).text(), money_width)
            .right(figure::money(p.best).text(), money_width)
            .end();
        flush_some();
    }
}

// The chart: a line a player, the name in a column as wide as the widest name (cut to a
// table's name column), then a bar of # on each side of a centre line, for a loss to its left
// and for a gain to its right, drawn to the scale of the largest net result that can be shown.
void history_report::chart(const std::vector<std::size_t>& order, int width) {
    std::size_t names = 1;
    double top = 0;
    for (std::size_t place = 0; place < players_.size(); ++place) {
        const player_summary& p = players_[place];
        names = std::max(names, std::min(text_columns(p.name), name_width));
        if (const double size = std::fabs(p.net); size > top && std::isfinite(size)) top = size;
    }
    // "  name |": the rest, half on each side of the centre line.
    const std::size_t fixed = names + 4;
    const auto columns_given = static_cast<std::size_t>(std::max(width, 0));
    const std::size_t room = columns_given > fixed + 1 ? columns_given - fixed : 2;
    const std::size_t half = room / 2;
    text_ += "Net results";
    if (top > 0) {
        text_ += ", one # for about ";
        text_ += figure::money(top / static_cast<double>(half)).text();
    }
    text_ += '\n';
    for (const std::size_t place : order) {
        const player_summary& p = players_[place];
        text_ += "  ";
        row(text_).left(std::string_view(p.name).substr(0, bytes_within_columns(p.name, names)), names);
        text_ += ' ';
        const std::size_t length = bar_length(p.net, top, half);
        if (p.net < 0) {
            text_.append(half - length, ' ');
            text_.append(length, '#');
            text_ += '|';
        } else {
            text_.append(half, ' ');
            text_ += '|';
            text_.append(length, '#');
        }
        text_ += '\n';
        flush_some();
    }
}

void history_report::flush_some() {
    if (text_.size() >= flush_at) flush();
}

void history_report::flush() {
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
}

int chart_width(const char* columns, int console) noexcept {
    if (columns != nullptr) {
        const std::string_view text(columns);
        int n = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        const bool whole =
            !text.empty() && text.front() >= '0' && text.front() <= '9' && end == text.data() + text.size();
        // A whole number beyond an int is beyond max_width too.
        if (whole && ec == std::errc::result_out_of_range) return max_width;
        if (whole && n >= 1) return std::min(n, max_width);
    }
    if (console >= 1) return std::min(console, max_width);
    return 80;
}

}  // namespace guessinggame
