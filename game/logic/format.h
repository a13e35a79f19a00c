// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// format: money and counts written as the stream's default notation does, without locale cost,
// and counts found in fixed texts.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace guessinggame {

// The room that write_money and write_int need: "-1.23457e-308" and "-9223372036854775808" fit.
inline constexpr std::size_t number_chars = 24;

// Writes x in the stream's default floating notation: six significant digits, trailing zeros
// dropped, exponent form below 1e-4 and from 1e6 on (400, 2.5, 1e+06). out has room for
// number_chars; the text's end is given.
char* write_money(char* out, double x) noexcept;
// Appends x as write_money writes it.
void append_money(std::string& out, double x);

// Whether a and b are written alike in that notation: the same amount, as the player sees it.
[[nodiscard]] bool same_money(double a, double b) noexcept;

// Writes n in plain decimal; out has room for number_chars, and the text's end is given.
char* write_int(char* out, long long n) noexcept;
// Appends n in plain decimal.
void append_int(std::string& out, long long n);

// Whether text holds phrase, each '@' in it standing for the next of numbers (none negative)
// in plain decimal: "be 18 years" is spelled by ("be @ years", {18}). It ties a fixed text to
// the constants it spells out, so that a constant changed without its text fails to compile.
// Only text's own characters are read: a view that ends inside a phrase or a number ends it
// there. An empty phrase with no numbers is in every text, an empty one too.
[[nodiscard]] constexpr bool spells(std::string_view text, std::string_view phrase,
                                    std::initializer_list<long long> numbers) noexcept {
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t start = 0; start <= text.size(); ++start) {
        std::size_t at = start;
        const long long* next = numbers.begin();
        bool match = true;
        for (const char c : phrase) {
            if (c != '@') {
                match = at < text.size() && text[at] == c;
                ++at;
            } else {
                long long value = 0;
                const std::size_t first = at;
                for (; at < text.size() && is_digit(text[at]); ++at) value = value * 10 + (text[at] - '0');
                match = at != first && next != numbers.end() && value == *next++;
            }
            if (!match) break;
        }
        if (match && next == numbers.end()) return true;
    }
    return false;
}

}  // namespace guessinggame
