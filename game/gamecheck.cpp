/*
 * Checks the text log of one betting game and names the first rule it breaks, or returns an empty
 * string. log_fault splits the log into lines and walks them once with a shared index: header,
 * deposit, numbered bets, closing line. On the way it carries the balance both as a number, for
 * the sums, and as the line that wrote it, for the closing line. play_fault makes such a log by
 * playing a game on in-memory streams and passes it to log_fault.
 */
#include "gamecheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <vector>

#include "console.h"
#include "play.h"

namespace {

// Returns views into text, without the line feeds, so text must outlive them. It must also end
// with a line feed, which log_fault checks first: otherwise find gives npos, npos + 1 wraps to 0,
// nothing is removed and the loop never ends.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The value after `label`, when the line is the label and a finite amount.
std::optional<double> amount(std::string_view line, std::string_view label) {
    if (!line.starts_with(label)) return std::nullopt;
    line.remove_prefix(label.size());
    double v = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), v);
    // The number must fill the rest of the line, and from_chars also reads "inf" and "nan", which
    // are turned away here.
    if (line.empty() || ec != std::errc{} || end != line.data() + line.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

constexpr std::string_view amount_label = "AMOUNT: RS.";
constexpr std::string_view closing_label = "CURRENT AMOUNT IN HAND: RS.";

// Whether the closing line shows the balance exactly as its last amount line wrote it.
bool closes_with(std::string_view closing, std::string_view amount_line) {
    // Callers have matched both labels, so substr stays in range. The text is compared, not the
    // value: 400 and 4e+02 differ.
    return closing.substr(closing_label.size()) == amount_line.substr(amount_label.size());
}

// Amounts are written to six digits: equal up to that rounding.
bool about(double a, double b) {
    const double scale = std::max({std::fabs(a), std::fabs(b), 1e-300});
    // 1234567 is written as 1.23457e+06, which is 3 off, where about 24 are allowed.
    return std::fabs(a - b) <= 2e-5 * scale;
}

}  // namespace

std::string log_fault(std::string_view log) {
    if (log.empty()) return {};
    if (log.back() != '\n') return "the log does not end with a line feed";
    const std::vector<std::string_view> lines = split_lines(log);
    std::size_t at = 0;
    auto next = [&]() -> std::optional<std::string_view> {
        if (at == lines.size()) return std::nullopt;
        return lines[at++];
    };

    if (lines.size() < 4 || !lines[0].empty() || !lines[1].starts_with("NAME:"))
        return "the log does not open with a game header";
    at = 2;
    int age = 0;
    const std::string_view age_text = lines[at++];
    // The error code is not needed: an empty or overflowing number leaves age at 0, which fails
    // the test against 18.
    if (!age_text.starts_with("AGE:") ||
        std::from_chars(age_text.data() + 4, age_text.data() + age_text.size(), age).ptr !=
            age_text.data() + age_text.size() ||
        age < 18)
        return "bad age line: " + std::string(age_text);
    std::string_view balance_text = lines[at++];
    const auto deposit = amount(balance_text, amount_label);
    if (!deposit || *deposit <= 0) return "bad deposit line: " + std::string(balance_text);
    double balance = *deposit;

    for (int number = 1;; ++number) {
        const auto line = next();
        if (!line) return "the game has no closing line";
        if (line->starts_with(closing_label)) {
            if (!closes_with(*line, balance_text)) return "closing amount differs from the balance";
            break;
        }
        const std::string label = "BETAMOUNT" + std::to_string(number) + ":";
        const auto stake = amount(*line, label);
        if (!stake) return "expected bet line " + std::to_string(number) + ", found: " + std::string(*line);
        // The slack admits a stake of the whole balance after rounding: with 500 in hand the limit
        // is 500.005.
        if (*stake < 0 || *stake > balance * (1 + 1e-5)) return "stake out of range: " + std::string(*line);

        const auto outcome = next();
        if (!outcome) return "the game has no closing line";
        // The stake has not been taken yet at this point, so the closing line must repeat the
        // balance from before the bet.
        if (outcome->starts_with(closing_label)) {  // cut off before the number was read
            if (!closes_with(*outcome, balance_text)) return "a cut-off bet changed the balance";
            break;
        }
        double expected = 0;
        if (const auto won = amount(*outcome, "WON RS.")) {
            if (!about(*won, 10 * *stake)) return "win is not ten times the stake: " + std::string(*outcome);
            expected = balance + *won;
        } else if (const auto lost = amount(*outcome, "LOST RS.")) {
            if (!about(*lost, *stake)) return "loss is not the stake: " + std::string(*outcome);
            expected = balance - *lost;
        } else {
            return "expected an outcome line, found: " + std::string(*outcome);
        }
        const auto after = next();
        const auto now = after ? amount(*after, amount_label) : std::nullopt;
        if (!now) return "expected the balance after bet " + std::to_string(number);
        // Rounding errors are as large as the inputs, not the result. Take 1234567 less 1234560:
        // the log shows 1.23457e+06 and 1.23456e+06, so 10 is expected where 7 remains. Measured
        // against 10 alone, that difference of 3 would fail.
        const double scale = std::max({std::fabs(balance), std::fabs(expected), 10 * *stake});
        if (std::fabs(*now - expected) > 2e-5 * scale) return "balance does not add up: " + std::string(*after);
        balance = *now;
        balance_text = *after;
        // Only the closing line may follow a balance of zero; if the log ends here instead, the
        // next pass reports the lack of a closing line.
        if (balance_text == "AMOUNT: RS.0" && at < lines.size() && !lines[at].starts_with(closing_label))
            return "the game went on with no money";
    }
    if (at != lines.size()) return "text after the closing line";
    return {};
}

std::string play_fault(std::string_view input) {
    std::istringstream in{std::string(input)};
    std::ostringstream out;
    std::ostringstream log;
    console screen(out, console::mode::none);
    // A fixed seed makes the same input give the same draws, and so the same log, on every run
    // with the same C library.
    std::srand(1);
    play p(in, out, log, screen, [] { return std::rand(); });
    p.game();
    return log_fault(log.str());
}
