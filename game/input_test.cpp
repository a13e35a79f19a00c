/*
 * Runs read_money and read_int over one table of texts and checks that each behaves as operator>>
 * does on a fresh stream. Both sides go through the same helper, which turns a read into a
 * comparable record: success, end of input, the value printed and the text left over. A last test
 * checks that a failed read_money keeps the caller's value.
 */
#include "input.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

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

template <class T, class Read>
result run(const std::string& text, Read read) {
    std::istringstream in(text);
    T v{};
    const bool ok = read(in, v);
    // Taken before the clear() below, which would wipe the end-of-input flag.
    result r{ok, in.eof(), "", ""};
    // A failed operator>> may store 0 or a limit, so the value counts only on success.
    if (ok) {
        std::ostringstream shown;
        // Seventeen significant digits tell any two different doubles apart.
        shown.precision(17);
        shown << v;
        r.value = shown.str();
    }
    in.clear();
    // Takes the characters unformatted, blanks included: "  42 rest\n" read as an int leaves "
    // rest\n".
    r.rest.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

template <class T>
result standard(const std::string& text) {
    return run<T>(text, [](std::istream& in, T& v) { return static_cast<bool>(in >> v); });
}

// Inputs where a homemade reader is likely to part from the stream's extraction.
// clang-format off: the table is laid out by hand, a few cases a line.
const char* const inputs[] = {
    "42",
    "  42 rest\n",
    "\n\n\t 7\n",
    "+5",
    "-5",
    "-",
    "+",
    "+-5",
    "abc",
    "es\n",
    "",
    "   ",
    "12abc",
    "007",
    "0x1A",
    "1,000",
    "1e5",
    "1E5x",
    "1e",
    "1e+",
    "1e-3\n",
    "1.5e-3x",
    ".5",
    "5.",
    ".",
    "-.5",
    ".e5",
    "1.2.3",
    "1e5e5",
    "1e400",
    "-1e400",
    "1e-400",
    "inf",
    "nan",
    "e5",
    "2147483647",
    "-2147483648",
    "2147483648",
    "99999999999",
    "-99999999999",
    "0.1",
    "123456789012345678901234567890",
    "1e-5 ",
    "00000000000000000000000000001",
    "4.9e-324",
    "1.7976931348623157e308",
    "1.8e308",
};
// clang-format on

TEST(Input, ReadMoneyMatchesTheStreamExtraction) {
    for (const char* text : inputs) {
        EXPECT_EQ(run<double>(text, read_money), standard<double>(text)) << "input '" << text << "'";
    }
}

TEST(Input, ReadIntMatchesTheStreamExtraction) {
    for (const char* text : inputs) {
        EXPECT_EQ(run<int>(text, read_int), standard<int>(text)) << "input '" << text << "'";
    }
}

TEST(Input, FailedReadLeavesTheValueAlone) {
    std::istringstream in("abc");
    // Not 0, so that a reader storing 0 on failure would show.
    double v = 12.5;
    EXPECT_FALSE(read_money(in, v));
    EXPECT_EQ(v, 12.5);
    EXPECT_TRUE(in.fail());
}

}  // namespace
