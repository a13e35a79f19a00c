// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/input.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <streambuf>
#include <string_view>
#include <utility>
#include <vector>

namespace guessinggame {
namespace {

struct result {
    bool ok;
    bool eof;
    std::string value;  // as printed, when ok
    std::string rest;   // what the next read sees

    bool operator==(const result&) const = default;
};

std::ostream& operator<<(std::ostream& os, const result& r) {
    return os << "{ok " << r.ok << ", eof " << r.eof << ", value '" << r.value << "', rest '" << r.rest << "'}";
}

template <class Read>
result run(const std::string& text, Read read) {
    std::istringstream in(text);
    const auto v = read(in);
    result r{v.has_value(), in.eof(), "", ""};
    if (v) {
        std::ostringstream shown;
        shown.precision(17);
        shown << *v;
        r.value = shown.str();
    }
    in.clear();
    r.rest.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

template <class T>
result standard(const std::string& text) {
    return run(text, [](std::istream& in) -> std::optional<T> {
        T v{};
        if (in >> v) return v;
        return std::nullopt;
    });
}

// Inputs where a homemade reader is likely to part from the stream's extraction.
// The table is laid out by hand, a few cases a line.
// clang-format off
const char* const inputs[] = {
    "42",        "  42 rest\n",  "\n\n\t 7\n", "+5",     "-5",      "-",        "+",        "+-5",
    "abc",       "es\n",         "",           "   ",    "12abc",   "007",      "0x1A",     "1,000",
    "1e5",       "1E5x",         "1e",         "1e+",    "1e-3\n",  "1.5e-3x",  ".5",       "5.",
    ".",         "-.5",          ".e5",        "1.2.3",  "1e5e5",   "1e400",    "-1e400",   "1e-400",
    "inf",       "nan",          "e5",         "2147483647",        "-2147483648",         "2147483648",
    "99999999999", "-99999999999", "0.1",      "123456789012345678901234567890", "1e-5 ",
    "00000000000000000000000000001", "4.9e-324", "1.7976931348623157e308", "1.8e308",
};
// clang-format on

// The reference is libstdc++'s extraction, which the game's reading keeps everywhere; libc++
// reads some of these otherwise (it takes hexadecimal, and all of "12abc" as a failure).
#ifdef _LIBCPP_VERSION
constexpr bool reference_library = false;
#else
constexpr bool reference_library = true;
#endif

TEST(Input, ReadMoneyMatchesTheStreamExtraction) {
    if (!reference_library) GTEST_SKIP() << "the stream of this C++ library is no reference";
    for (const char* text : inputs) {
        EXPECT_EQ(run(text, read_money), standard<double>(text)) << "input '" << text << "'";
    }
}

TEST(Input, ReadIntMatchesTheStreamExtraction) {
    for (const char* text : inputs) {
        EXPECT_EQ(run(text, read_int), standard<int>(text)) << "input '" << text << "'";
    }
}

// What the stream extraction gives, pinned, so that every C++ library reads amounts alike; the
// rest of a number's line stays for the next answer.
TEST(Input, ReadMoneyReadsAmountsAsTheGameDoes) {
    const struct {
        const char* text = nullptr;
        result want;
    } cases[] = {
        {"42", {true, true, "42", ""}},
        {"  42 rest\n", {true, false, "42", " rest\n"}},
        {".5e3", {true, true, "500", ""}},
        {"5.e3", {true, true, "5000", ""}},
        {"-.5", {true, true, "-0.5", ""}},
        {"+5", {true, true, "5", ""}},
        {"1e5x", {true, false, "100000", "x"}},
        {"12abc", {true, false, "12", "abc"}},
        {"0x1A", {true, false, "0", "x1A"}},
        {"7 8\n", {true, false, "7", " 8\n"}},
        {"18.9\n", {true, false, "18.899999999999999", "\n"}},
        {"1e-400", {true, true, "0", ""}},
        {"1e", {false, true, "", ""}},
        {"1e400", {false, true, "", ""}},
        {"-", {false, true, "", ""}},
        {"abc", {false, false, "", "abc"}},
        {"inf", {false, false, "", "inf"}},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.text, read_money), c.want) << "input '" << c.text << "'";
}

// An amount is parsed from the text it is given and nothing beyond it: a view that is part of a
// longer text reads as that part alone, and one that ends where its memory does is not read past.
TEST(Input, ParseMoneyReadsOnlyItsOwnText) {
    const std::string huge = "1" + std::string(400, '0');         // 1e400: out of range
    const std::string tiny = "0." + std::string(400, '0') + "1";  // 1e-401: an underflow
    const struct {
        std::string whole;
        std::size_t size;  // how much of it the parse is given
        bool ok;
        double value;  // when ok
    } cases[] = {
        {"123", 2, true, 12},        // digits
        {"1.5e3", 3, true, 1.5},     // a fraction
        {"-7.25", 2, true, -7},      // a sign
        {"2e34", 3, true, 2000},     // an exponent
        {"1e-400", 5, true, 1e-40},  // an exponent that would underflow
        {"5x", 1, true, 5},          // a character that is no part of a number
        {"1e5", 2, false, 0},        // "1e" is no number, however it goes on
        {"-5", 1, false, 0},         // nor is "-"
        {"5", 0, false, 0},          // nor the empty text
        {"+5", 2, false, 0},         // a plus sign is read_money's to take off
        {"e5", 2, false, 0},         // an exponent needs digits before it
        {"E5", 2, false, 0},
        {"1e-400", 6, true, 0},  // an underflow, to the last byte of its memory
        {"1e400", 5, false, 0},  // an overflow, likewise
        // Out of range, where the longer text would not be.
        {huge + "e-300", huge.size(), false, 0},
        {tiny + "e400", tiny.size(), true, 0},
    };
    for (const auto& c : cases) {
        // In memory of exactly its own size, with no terminating null, as the text of a view may be.
        const std::vector<char> memory(c.whole.begin(), c.whole.end());
        const std::string_view text(memory.data(), c.size);
        const std::optional<double> value = parse_money(text);
        EXPECT_EQ(value, c.ok ? std::optional<double>(c.value) : std::nullopt) << text << " of " << c.whole;
    }
}

TEST(Input, AFailedReadSetsFailbit) {
    std::istringstream money("abc");
    EXPECT_FALSE(read_money(money));
    EXPECT_TRUE(money.fail());
    std::istringstream count("abc");
    EXPECT_FALSE(read_int(count));
    EXPECT_TRUE(count.fail());
}

// A name line is kept up to its limit, never cutting a UTF-8 character; the rest of the line
// goes, and the next line is read as it stands.
TEST(Input, ReadLineKeepsABoundedName) {
    const std::string e_acute = "\xC3\xA9";        // two bytes
    const std::string euro = "\xE2\x82\xAC";       // three
    const std::string smile = "\xF0\x9F\x98\x80";  // four
    const struct {
        std::string line;
        std::size_t max;
        std::string kept;
    } cases[] = {
        {"Mary Ann ", 8, "Mary Ann"},
        {"Mary Ann ", 9, "Mary Ann "},
        {"", 8, ""},
        {"abcdefg" + e_acute, 8, "abcdefg"},                // the limit falls inside a character
        {"abcdef" + e_acute + "x", 8, "abcdef" + e_acute},  // a character ends at the limit
        {"abcdef" + euro, 8, "abcdef"},
        {"abcde" + euro + "x", 8, "abcde" + euro},
        {"abcdef" + smile, 8, "abcdef"},
        {"abcde" + smile, 8, "abcde"},
        {"abcd" + smile + "yz", 8, "abcd" + smile},
        {std::string(8, '\x80') + "zz", 8, std::string(8, '\x80')},  // not UTF-8: cut at the limit
        // A lead byte whose continuation bytes run on past a character's length: not UTF-8 either.
        {"\xC3" + std::string(20, '\x80'), 8, "\xC3" + std::string(7, '\x80')},
        {std::string(5000, 'n'), max_name, std::string(max_name, 'n')},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.line + "\nnext\n");
        EXPECT_EQ(read_line(in, c.max), c.kept) << c.line;
        EXPECT_EQ(read_line(in, c.max), "next") << c.line;
    }
}

// A line ends at LF or CR LF, and a name shows no control character: neither can steer the
// terminal or forge a line of the log.
TEST(Input, NamesEndAtTheLineAndShowNoControls) {
    const struct {
        std::string text;
        std::string name;  // as read and masked
        std::string rest;  // what the next read sees
    } cases[] = {
        {"Bob\r\nnext", "Bob", "next"},
        {"Bob\r\r\n", "Bob?", ""},  // only the last CR ends the line
        {"\r\n", "", ""},
        {"Bob\rAlice\n", "Bob?Alice", ""},  // a CR inside the line is text
        {"Bob\r", "Bob?", ""},              // no line feed follows: text too
        {"Eve\x1b]0;owned\a\x1b[2J\rCURRENT AMOUNT IN HAND: RS.999999\n",
         "Eve?]0;owned??[2J?CURRENT AMOUNT IN HAND: RS.999999", ""},
        {"a\tb\x7f\x01\x1f c\n", "a\tb??? c", ""},                       // the tab is kept
        {"Jos\xC3\xA9 \xE5\x90\x8D\n", "Jos\xC3\xA9 \xE5\x90\x8D", ""},  // UTF-8 passes
        {std::string(max_name, 'n') + "\r\n", std::string(max_name, 'n'), ""},
        {std::string(max_name - 1, 'n') + "\x01\r\n", std::string(max_name - 1, 'n') + "?", ""},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        std::optional<std::string> name = read_line(in);
        ASSERT_TRUE(name) << c.text;
        mask_controls(*name);
        EXPECT_EQ(*name, c.name) << c.text;
        in.clear();
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.rest) << c.text;
    }
}

// What a name masks beyond the C0 controls: each C1 control, raw or as UTF-8, and each
// character that starts a line for a Unicode reader, becomes one '?'; every well-formed
// character else is kept byte for byte, those whose continuation bytes lie in 80 to 9F too.
TEST(Input, NamesShowNoC1ControlOrLineSeparator) {
    const struct {
        const char* what;
        std::string name;
        std::string shown;
    } cases[] = {
        {"a raw CSI",
         "Eve\x9B"
         "2J",
         "Eve?2J"},
        {"raw C1 bytes at both ends of the range", "\x80x\x9F", "?x?"},
        {"CSI as UTF-8",
         "Eve\xC2\x9B"
         "2J",
         "Eve?2J"},
        {"NEL as UTF-8",
         "Eve\xC2\x85"
         "CURRENT AMOUNT IN HAND: RS.1000000",
         "Eve?CURRENT AMOUNT IN HAND: RS.1000000"},
        {"the first and last C1 as UTF-8", "\xC2\x80\xC2\x9F", "??"},
        {"the line separator",
         "Eve\xE2\x80\xA8"
         "AGE:99",
         "Eve?AGE:99"},
        {"the paragraph separator",
         "Eve\xE2\x80\xA9"
         "x",
         "Eve?x"},
        {"no-break space, just past the C1",
         "a\xC2\xA0"
         "b",
         "a\xC2\xA0"
         "b"},
        {"characters near the separators", "\xE2\x80\xA7\xE2\x80\xB0", "\xE2\x80\xA7\xE2\x80\xB0"},
        {"e with caron: C4 9B", "Dvo\xC5\x99\xC3\xA1k \xC4\x9B", "Dvo\xC5\x99\xC3\xA1k \xC4\x9B"},
        {"continuation bytes 80 to 9F in three and four bytes", "\xE2\x82\xAC\xE4\x80\x80\xF0\x9F\x98\x80",
         "\xE2\x82\xAC\xE4\x80\x80\xF0\x9F\x98\x80"},
        {"a character cut short: its lead byte stays, its stray 80 does not", "\xE2\x80", "\xE2?"},
        {"an overlong NEL is no character", "\xC1\x85", "\xC1?"},
        {"an overlong form through E0", "\xE0\x80\x85", "\xE0??"},
        {"a surrogate is no character", "\xED\xA0\x80", "\xED\xA0?"},
        {"bytes A0 to FF on their own are kept", "\xA0\xFF\xFE", "\xA0\xFF\xFE"},
    };
    for (const auto& c : cases) {
        std::string name = c.name;
        mask_controls(name);
        EXPECT_EQ(name, c.shown) << c.what;
    }
}

// The cut comes first, then the masks: a kept name is at most max_name bytes, and never ends
// in half a character, whatever it masks.
TEST(Input, ACutNameIsMaskedWhole) {
    const std::string nel = "\xC2\x85";
    const struct {
        std::string line;
        std::string name;
    } cases[] = {
        {std::string(max_name - 1, 'n') + nel, std::string(max_name - 1, 'n')},  // NEL straddles the cut
        {std::string(max_name - 2, 'n') + nel + "x", std::string(max_name - 2, 'n') + "?"},
        {std::string(max_name - 1, 'n') + "\x9B" + "x", std::string(max_name - 1, 'n') + "?"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.line + "\n");
        std::optional<std::string> name = read_line(in);
        ASSERT_TRUE(name);
        mask_controls(*name);
        EXPECT_EQ(*name, c.name) << c.line.size();
    }
}

// At PRESS ENTER one key is read: CR LF, when both are at hand, is one key and not a name.
TEST(Input, ReadEnterTakesOneKey) {
    const struct {
        std::string text;
        bool read;
        std::string rest;
    } cases[] = {
        {"\nBob\n", true, "Bob\n"},
        {"\r\nBob\n", true, "Bob\n"},
        {"\rBob\n", true, "Bob\n"},
        {"\r\r\nBob\n", true, "\r\nBob\n"},
        {"xBob\n", true, "Bob\n"},  // any key is Enter
        {"\r", true, ""},
        {"\r\n", true, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        EXPECT_EQ(read_enter(in), c.read) << c.text;
        in.clear();
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.rest) << c.text;
    }
}

// Hands out its text in the pieces given, one a read, as a pipe that a player types into does.
class pieces_buf : public std::streambuf {
public:
    explicit pieces_buf(std::vector<std::string> pieces) : pieces_(std::move(pieces)) {}

protected:
    int_type underflow() override {
        if (next_ == pieces_.size()) return traits_type::eof();
        std::string& piece = pieces_[next_++];
        setg(piece.data(), piece.data(), piece.data() + piece.size());
        return traits_type::to_int_type(piece[0]);
    }

private:
    std::vector<std::string> pieces_;
    std::size_t next_ = 0;
};

// A CR whose LF comes with the next read owes the next answer that LF, and that one alone: it
// is taken once, by whichever read comes first, and never again.
TEST(Input, AnEnterOwesOnlyItsOwnLineFeed) {
    const struct {
        std::vector<std::string> reads;
        const char* answers;  // E: read_enter, L: read_line
        std::vector<std::string> lines;
        std::string rest;
    } cases[] = {
        {{"\r", "\nBob\n\nAlice\n"}, "ELL", {"Bob", ""}, "Alice\n"},
        {{"\r", "\nx"}, "EE", {}, ""},
        {{"\r", "\n\nx"}, "EE", {}, "x"},
        {{"\r", "\r", "\nBob\n"}, "EEL", {"Bob"}, ""},
        {{"\r", "Bob\n"}, "EL", {"Bob"}, ""},  // no line feed came: nothing is owed any more
    };
    for (const auto& c : cases) {
        pieces_buf buf(c.reads);
        std::istream in(&buf);
        std::vector<std::string> lines;
        for (const char* a = c.answers; *a != '\0'; ++a) {
            if (*a == 'E') {
                EXPECT_TRUE(read_enter(in)) << c.answers;
            } else {
                const std::optional<std::string> line = read_line(in);
                EXPECT_TRUE(line) << c.answers;
                lines.push_back(line.value_or("(none)"));
            }
        }
        EXPECT_EQ(lines, c.lines) << testing::PrintToString(c.reads);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.rest) << testing::PrintToString(c.reads);
    }
}

TEST(Input, ReadLineAtTheEndOfInput) {
    std::istringstream unfinished("Guest");
    EXPECT_EQ(read_line(unfinished), "Guest");
    EXPECT_TRUE(unfinished.eof());
    EXPECT_EQ(read_line(unfinished), std::nullopt);

    std::istringstream empty;
    EXPECT_EQ(read_line(empty), std::nullopt);
    EXPECT_TRUE(empty.fail());
}

// An answer no real number reaches is refused whole, however its digits would parse.
TEST(Input, AnswersPastTheBoundAreNoNumber) {
    const std::string longest = "1" + std::string(max_number_text - 1, '0');  // 1e4095
    const std::string one = std::string(max_number_text - 1, '0') + "1";
    const std::string too_long = std::string(max_number_text, '0') + "1";
    std::istringstream fits(one + "\n");
    EXPECT_EQ(read_money(fits), 1);
    std::istringstream fits_int(one + "\n");
    EXPECT_EQ(read_int(fits_int), 1);
    for (const std::string& text : {too_long, too_long + "e5", "-" + too_long}) {
        std::istringstream in(text + "\n");
        EXPECT_EQ(read_money(in), std::nullopt) << text.size();
        std::istringstream in_int(text + "\n");
        EXPECT_EQ(read_int(in_int), std::nullopt) << text.size();
    }
    std::istringstream fraction("0." + too_long + "\n");
    EXPECT_EQ(read_money(fraction), std::nullopt);
    std::istringstream huge(longest + "\n");
    EXPECT_EQ(read_money(huge), std::nullopt);  // the stream refuses it too: out of range
}

}  // namespace
}  // namespace guessinggame
