// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/app/options.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "game/testing/named_rows.h"

namespace guessinggame {
namespace {

// The rows are shown by name: gtest finds PrintTo here by argument-dependent lookup, unseen by tidy.
using guessinggame::PrintTo;  // NOLINT(misc-unused-using-decls)

// One command line and what reading it must give. The last field has the default log name, so a
// row leaves it out unless a FILE was taken before the reading ended.
struct command_line {
    const char* name;
    std::vector<const char*> args;
    bool windows;
    options::action what;
    bool hold;
    std::string complaint;
    std::string log = "guess.txt";
};

// Empty, as it only ties the row type to the parameterised test.
class Options : public testing::TestWithParam<command_line> {};

TEST_P(Options, AreReadAsTheUsageSays) {
    const command_line& c = GetParam();
    // args holds only what follows the program's name, as main passes it on. All four results are
    // compared for every row, so a refused row also pins down what was read before the refusal:
    // "--hold x --bogus" must still have hold set, and "--history a b" must still have "a" as its
    // log.
    const options o = read_options(c.args, c.windows);
    EXPECT_EQ(o.what, c.what);
    EXPECT_EQ(o.hold, c.hold);
    EXPECT_EQ(o.complaint, c.complaint);
    EXPECT_EQ(o.log, c.log);
}

using act = options::action;

// Several rows fix which rule wins when two could apply. "--history --bogus" is told as an
// unrecognized option, because the loop returns before the clash with --history is looked at. In
// the last row, the two-byte, the three-byte and the stray single-byte control each become one
// '?', three in all, while the tab and the accented letter stay. Its literal is split after \x9b
// because a hex escape takes every hex digit that follows, and the b would be read as part of it.
const command_line command_lines[] = {
    {"None", {}, false, act::play, false, ""},
    {"Hold", {"--hold"}, false, act::play, true, ""},
    {"HoldTwice", {"--hold", "--hold"}, false, act::play, true, ""},
    {"Help", {"--help"}, false, act::help, false, ""},
    {"Version", {"--version"}, false, act::version, false, ""},
    {"HelpBeforeVersion", {"--version", "--help"}, false, act::help, false, ""},
    {"HelpAfterVersion", {"--help", "--version"}, false, act::help, false, ""},
    {"SlashQuestionOnWindows", {"/?"}, true, act::help, false, ""},
    {"OtherOptionsOnWindows", {"--hold", "--version"}, true, act::version, true, ""},
    {"SlashQuestionElsewhere", {"/?"}, false, act::refuse, false, "unexpected argument '/?'"},
    {"UnknownLongOption", {"--bogus"}, false, act::refuse, false, "unrecognized option '--bogus'"},
    {"UnknownShortOption", {"-x"}, false, act::refuse, false, "unrecognized option '-x'"},
    {"AnOptionWithAValue", {"--help=me"}, false, act::refuse, false, "unrecognized option '--help=me'"},
    {"AnOperand", {"x"}, false, act::refuse, false, "unexpected argument 'x'"},
    {"ADashAlone", {"-"}, false, act::refuse, false, "unexpected argument '-'"},
    {"TheFirstRefusedIsTold", {"--hold", "x", "--bogus"}, false, act::refuse, true, "unexpected argument 'x'"},
    {"ARefusalBeatsHelp", {"--help", "--bogus"}, false, act::refuse, false, "unrecognized option '--bogus'"},
    {"DashDashEndsTheOptions", {"--hold", "--"}, false, act::play, true, ""},
    {"AnOptionAfterDashDashIsAnArgument", {"--", "--help"}, false, act::refuse, false, "unexpected argument '--help'"},
    {"AnEmptyArgument", {""}, false, act::refuse, false, "unexpected argument ''"},
    {"History", {"--history"}, false, act::history, false, ""},
    {"HistoryOfAFile", {"--history", "old.txt"}, false, act::history, false, "", "old.txt"},
    {"HistoryOfADash", {"--history", "-"}, false, act::history, false, "", "-"},
    {"HistoryOfAFileAfterDashDash", {"--history", "--", "-x"}, false, act::history, false, "", "-x"},
    {"HistoryTwice", {"--history", "a", "--history"}, false, act::history, false, "", "a"},
    {"HistoryOfTwoFiles", {"--history", "a", "b"}, false, act::refuse, false, "unexpected argument 'b'", "a"},
    {"AFileBeforeHistory", {"a", "--history"}, false, act::refuse, false, "unexpected argument 'a'"},
    {"HistoryWithHold", {"--history", "--hold"}, false, act::refuse, true, "'--history' cannot be used with '--hold'"},
    {"HoldWithHistory",
     {"--hold", "--history", "a"},
     false,
     act::refuse,
     true,
     "'--history' cannot be used with '--hold'",
     "a"},
    {"HistoryWithHelp", {"--history", "--help"}, false, act::refuse, false, "'--history' cannot be used with '--help'"},
    {"HistoryWithSlashQuestion", {"/?", "--history"}, true, act::refuse, false, "'--history' cannot be used with '/?'"},
    {"HistoryWithAnUnknownOption",
     {"--history", "--bogus"},
     false,
     act::refuse,
     false,
     "unrecognized option '--bogus'"},
    // What could steer the terminal that shows the complaint is masked, as in a name; a tab and
    // well-formed UTF-8 are kept.
    {"ControlsInAnOption", {"--x\x1b[2J\x7f"}, false, act::refuse, false, "unrecognized option '--x?[2J?'"},
    {"ControlsInAnArgument",
     {"a\xc2\x85\xe2\x80\xa8\x9b"
      "b\tc\xc3\xa9"},
     false,
     act::refuse,
     false,
     "unexpected argument 'a???b\tc\xc3\xa9'"},
};

// The last argument makes the test names. gtest needs them to be unique within the suite and free
// of spaces and punctuation, which a new row's name must respect too.
INSTANTIATE_TEST_SUITE_P(CommandLine, Options, testing::ValuesIn(command_lines), by_row_name{});

// The usage names every option the program reads, and points to more.
TEST(Usage, NamesEachOptionAndWhereToReadMore) {
    for (const bool windows : {false, true}) {
        const std::string text = usage(windows);
        // Two spaces before and one after match the option's own line in the list, not the
        // synopsis, where a single space or a bracket comes before it. An option named only in the
        // synopsis would therefore fail.
        for (const char* option : {"--hold", "--history", "--help", "--version"})
            EXPECT_NE(text.find("  " + std::string(option) + " "), std::string::npos) << option;
        // An equality, so it checks both ways: "/?" must appear in the Windows text and must be
        // absent from the other.
        EXPECT_EQ(text.find("/?") != std::string::npos, windows);
        EXPECT_NE(text.find("guess.txt"), std::string::npos);
        EXPECT_NE(text.find(windows ? "README.txt" : "guessinggame(6)"), std::string::npos);
        EXPECT_EQ(text.back(), '\n');
    }
}

// Which version it names, the project's, options_agree_with_the_manpage checks of the program.
TEST(Version, NamesAVersionThenTheLicence) {
    const std::string text = version_text();
    // regex_match must cover the whole string, so the text is cut at its first newline and that
    // line may hold nothing but the name and three dotted numbers. A suffix after the third number
    // would fail here.
    EXPECT_TRUE(std::regex_match(text.substr(0, text.find('\n')), std::regex(R"(guessinggame \d+\.\d+\.\d+)"))) << text;
    EXPECT_NE(text.find("MIT licence"), std::string::npos);
}

}  // namespace
}  // namespace guessinggame
