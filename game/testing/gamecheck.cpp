// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/testing/gamecheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <vector>

#include "game/logic/input.h"
#include "game/logic/log_records.h"
#include "game/logic/play.h"

namespace guessinggame {

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;  // a last line without its line feed
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string with_crlf(std::string_view text) {
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 8);
    for (const char ch : text) {
        if (ch == '\n') crlf += '\r';
        crlf += ch;
    }
    return crlf;
}

namespace {

// The value after `label`, when the line is the label and a finite amount.
std::optional<double> amount(std::string_view line, std::string_view label) {
    if (!line.starts_with(label)) return std::nullopt;
    return parse_money(line.substr(label.size()));
}

constexpr std::string_view amount_label = label_of(log_record::balance);
constexpr std::string_view closing_label = label_of(log_record::closing);

// Whether the closing line shows the balance exactly as its last amount line wrote it.
bool closes_with(std::string_view closing, std::string_view amount_line) {
    return closing.substr(closing_label.size()) == amount_line.substr(amount_label.size());
}

// Amounts are written to six digits: equal up to that rounding.
bool about(double a, double b) {
    const double scale = std::max({std::fabs(a), std::fabs(b), 1e-300});
    return std::fabs(a - b) <= 2e-5 * scale;
}

// The lines of one log, read in order, with the balance the game stands at.
class log_lines {
public:
    explicit log_lines(std::string_view log) : lines_(split_lines(log)) {}

    [[nodiscard]] std::optional<std::string_view> next() {
        if (at_ == lines_.size()) return std::nullopt;
        return lines_[at_++];
    }
    [[nodiscard]] std::optional<std::string_view> peek() const {
        if (at_ == lines_.size()) return std::nullopt;
        return lines_[at_];
    }
    [[nodiscard]] bool done() const noexcept { return at_ == lines_.size(); }

    double balance = 0;
    std::string_view balance_line;  // the last amount line, as written

private:
    std::vector<std::string_view> lines_;
    std::size_t at_ = 0;
};

// An empty line, the name, an age of at least 18 and a positive deposit.
std::string header_fault(log_lines& r) {
    const auto blank = r.next();
    const auto name = r.next();
    if (!blank || !blank->empty() || !name || !name->starts_with(label_of(log_record::name)))
        return "the log does not open with a game header";
    const std::string_view age_text = r.next().value_or("");
    int age = 0;
    const char* const age_end = age_text.data() + age_text.size();
    const std::string_view age_label = label_of(log_record::age);
    if (!age_text.starts_with(age_label) ||
        std::from_chars(age_text.data() + age_label.size(), age_end, age).ptr != age_end || age < 18)
        return "bad age line: " + std::string(age_text);
    r.balance_line = r.next().value_or("");
    const auto deposit = amount(r.balance_line, amount_label);
    if (!deposit || *deposit <= 0) return "bad deposit line: " + std::string(r.balance_line);
    r.balance = *deposit;
    return {};
}

// What a settled stake should leave, from its outcome line, or the fault in that line.
std::string outcome_fault(std::string_view outcome, double balance, double stake, double& expected) {
    if (const auto won = amount(outcome, label_of(log_record::won))) {
        if (!about(*won, 10 * stake)) return "win is not ten times the stake: " + std::string(outcome);
        expected = balance + *won;
    } else if (const auto lost = amount(outcome, label_of(log_record::lost))) {
        if (!about(*lost, stake)) return "loss is not the stake: " + std::string(outcome);
        expected = balance - *lost;
    } else {
        return "expected an outcome line, found: " + std::string(outcome);
    }
    return {};
}

// The outcome of a stake and the balance it leaves, which must add up.
std::string settlement_fault(log_lines& r, int number, double stake, std::string_view outcome) {
    double expected = 0;
    if (std::string fault = outcome_fault(outcome, r.balance, stake, expected); !fault.empty()) return fault;
    const auto after = r.next();
    const auto now = after ? amount(*after, amount_label) : std::nullopt;
    if (!now) return "expected the balance after bet " + std::to_string(number);
    const double scale = std::max({std::fabs(r.balance), std::fabs(expected), 10 * stake});
    if (std::fabs(*now - expected) > 2e-5 * scale) return "balance does not add up: " + std::string(*after);
    r.balance = *now;
    r.balance_line = *after;
    if (r.balance_line == std::string(amount_label) + "0" &&
        !r.peek().value_or(closing_label).starts_with(closing_label))
        return "the game went on with no money";
    return {};
}

// One round: its bet line, then its settlement or, for a stake cut off before its number was
// read, the closing line. Sets closed when the game's closing line was read.
std::string round_fault(log_lines& r, int number, bool& closed) {
    const auto line = r.next();
    if (!line) return "the game has no closing line";
    if (line->starts_with(closing_label)) {
        closed = true;
        return closes_with(*line, r.balance_line) ? "" : "closing amount differs from the balance";
    }
    const auto stake = amount(*line, std::string(label_of(log_record::bet)) + std::to_string(number) + bet_separator);
    if (!stake) return "expected bet line " + std::to_string(number) + ", found: " + std::string(*line);
    if (*stake < 0 || *stake > r.balance * (1 + 1e-5)) return "stake out of range: " + std::string(*line);
    const auto outcome = r.next();
    if (!outcome) return "the game has no closing line";
    if (outcome->starts_with(closing_label)) {
        closed = true;
        return closes_with(*outcome, r.balance_line) ? "" : "a cut-off bet changed the balance";
    }
    return settlement_fault(r, number, *stake, *outcome);
}

}  // namespace

std::string log_fault(std::string_view log) {
    if (log.empty()) return {};
    if (log.back() != '\n') return "the log does not end with a line feed";
    log_lines r(log);
    if (std::string fault = header_fault(r); !fault.empty()) return fault;
    bool closed = false;
    for (int number = 1; !closed; ++number)
        if (std::string fault = round_fault(r, number, closed); !fault.empty()) return fault;
    return r.done() ? "" : "text after the closing line";
}

std::string play_fault(std::string_view input) {
    std::istringstream in{std::string(input)};
    std::ostringstream out;
    std::ostringstream log;
    std::srand(1);
    play p(
        in, out, log, [] {}, [] { return std::rand(); });
    p.game();
    return log_fault(log.str());
}

}  // namespace guessinggame
