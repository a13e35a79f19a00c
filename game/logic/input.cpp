// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <optional>
#include <string>
#include <system_error>

namespace guessinggame {

namespace {

using traits = std::istream::traits_type;

[[nodiscard]] constexpr bool is_digit(int c) noexcept { return c >= '0' && c <= '9'; }

// Walks the characters of a number in the stream buffer, keeping those the extraction accepts.
class scanner {
public:
    explicit scanner(std::istream& in) : buf_(*in.rdbuf()), c_(buf_.sgetc()) {}

    [[nodiscard]] bool at_end() const noexcept { return traits::eq_int_type(c_, traits::eof()); }
    // Whether the answer ran past the longest text a number may have.
    [[nodiscard]] bool too_long() const noexcept { return text_.size() > max_number_text; }
    void take() {
        text_ += traits::to_char_type(c_);
        c_ = buf_.snextc();
    }
    bool take_if(char a, char b = '\0') {
        if (at_end() || too_long() || (c_ != a && (b == '\0' || c_ != b))) return false;
        take();
        return true;
    }
    bool take_digits() {
        bool any = false;
        while (!at_end() && !too_long() && is_digit(c_)) {
            take();
            any = true;
        }
        return any;
    }
    [[nodiscard]] const std::string& text() const noexcept { return text_; }

private:
    std::streambuf& buf_;
    int c_;
    std::string text_;
};

// The text without the leading plus sign, which from_chars does not take.
[[nodiscard]] const char* number_start(const std::string& s) noexcept {
    return s.data() + (!s.empty() && s[0] == '+' ? 1 : 0);
}

// The int that text, a sign and digits alone as the scanner takes them, is: from_chars reads all
// of it, so its only error is a value out of range.
[[nodiscard]] std::optional<int> parse_int(const std::string& text) noexcept {
    int value = 0;
    if (std::from_chars(number_start(text), text.data() + text.size(), value).ec != std::errc{}) return std::nullopt;
    return value;
}

// Sets the stream's state after a number read: failbit when it found none, eofbit when the
// input ended. Hands the number on.
template <class T>
std::optional<T> finish(std::istream& in, const scanner& s, std::optional<T> number) {
    std::ios_base::iostate state = std::ios_base::goodbit;
    if (!number) state |= std::ios_base::failbit;
    if (s.at_end()) state |= std::ios_base::eofbit;
    if (state != std::ios_base::goodbit) in.setstate(state);
    return number;
}

}  // namespace

std::optional<int> read_int(std::istream& in) {
    const std::istream::sentry ready(in);
    if (!ready) return std::nullopt;
    scanner s(in);
    s.take_if('+', '-');
    const bool digits = s.take_digits() && !s.too_long();
    return finish(in, s, digits ? parse_int(s.text()) : std::nullopt);
}

std::optional<double> read_money(std::istream& in) {
    const std::istream::sentry ready(in);
    if (!ready) return std::nullopt;
    scanner s(in);
    // [+-] [digits] [. [digits]] [(e|E) [+-] [digits]], the exponent only after a digit;
    // parse_money then refuses what is taken but is no number ("." or "1e").
    s.take_if('+', '-');
    bool mantissa = s.take_digits();
    if (s.take_if('.')) mantissa = s.take_digits() || mantissa;
    if (mantissa && s.take_if('e', 'E')) {
        s.take_if('+', '-');
        s.take_digits();
    }
    return finish(in, s, s.too_long() ? std::nullopt : parse_money(number_start(s.text())));
}

namespace {

// The stream's word that says an Enter ended in a carriage return whose line feed had not come
// yet: a line feed that comes first belongs to that Enter.
int enter_owes_line_feed() {
    static const int index = std::ios_base::xalloc();
    return index;
}

// Takes the line feed that an earlier Enter is owed, if it is what comes now.
void take_owed_line_feed(std::istream& in) {
    long& owed = in.iword(enter_owes_line_feed());
    if (owed == 0) return;
    owed = 0;
    std::streambuf& buf = *in.rdbuf();
    if (traits::eq_int_type(buf.sgetc(), '\n')) buf.sbumpc();
}

// What a name holds at one place: a character, or a byte that is none, and whether it could
// steer a terminal or start a line.
struct name_piece {
    std::size_t length;
    bool masked;
};

[[nodiscard]] name_piece piece_at(std::string_view text, std::size_t at) noexcept {
    const utf8_char ch = utf8_first(text.substr(at));
    if (ch.length > 1) {
        // A character of two bytes or more is U+0080 or above.
        return {ch.length, ch.code <= 0x9F || ch.code == 0x2028 || ch.code == 0x2029};
    }
    const auto byte = static_cast<unsigned char>(text[at]);
    return {1, (byte < 0x20U && byte != '\t') || byte == 0x7FU || (byte >= 0x80U && byte <= 0x9FU)};
}

}  // namespace

std::optional<std::string> read_line(std::istream& in, std::size_t max) {
    const std::istream::sentry ready(in, true);
    if (!ready) return std::nullopt;
    take_owed_line_feed(in);
    std::streambuf& buf = *in.rdbuf();
    bool any = false;
    std::string line;
    for (;;) {
        const int c = buf.sbumpc();
        if (traits::eq_int_type(c, traits::eof())) {
            in.setstate(any ? std::ios_base::eofbit : std::ios_base::eofbit | std::ios_base::failbit);
            break;
        }
        any = true;
        if (c == '\n') {
            // A line may end in CR LF: the carriage return is the line's end, not its text. (Of
            // a longer line, a CR kept past max goes as the cut below would take it.)
            if (!line.empty() && line.back() == '\r') line.pop_back();
            break;
        }
        // One byte past the limit is kept for a moment: it tells whether a character straddles it.
        if (line.size() <= max) line += traits::to_char_type(c);
    }
    if (!any) return std::nullopt;
    if (line.size() > max) line.resize(utf8_cut(line, max));
    return line;
}

bool read_enter(std::istream& in) {
    take_owed_line_feed(in);
    std::streambuf& buf = *in.rdbuf();
    const int c = in.get();
    if (traits::eq_int_type(c, traits::eof())) return false;
    if (c != '\r') return true;
    if (buf.in_avail() <= 0)
        in.iword(enter_owes_line_feed()) = 1;  // what came ends here: a line feed may follow
    else if (traits::eq_int_type(buf.sgetc(), '\n'))
        buf.sbumpc();
    return true;
}

void mask_controls(std::string& text) noexcept {
    // Printable ASCII, as most names are, is kept whole.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) return;
    std::size_t to = 0;
    for (std::size_t at = 0; at < text.size();) {
        const name_piece piece = piece_at(text, at);
        if (piece.masked) {
            text[to++] = '?';
            at += piece.length;
        } else {
            for (const std::size_t end = at + piece.length; at < end;) text[to++] = text[at++];
        }
    }
    text.resize(to);
}

std::optional<double> parse_money(std::string_view text) {
    // The grammar alone: strtod would take blanks, hexadecimal, inf and nan besides.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos || text.front() == '+' ||
        text.front() == 'e' || text.front() == 'E')
        return std::nullopt;
    double v = 0;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    // A text that holds no number at all ends the parse at its start, which is not its end: so
    // past this, the only error is a value out of range.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (end != text.data() + text.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // from_chars refuses overflow and underflow alike: strtod tells them apart.
        v = std::strtod(std::string(text).c_str(), nullptr);
    }
#else
    // No from_chars for double in this library (libc++ 14): strtod, in the "C" locale that
    // the game never changes, reads this grammar alike.
    const std::string copy(text);
    char* end = nullptr;
    v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
#endif
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace guessinggame
