// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/platform/posix/terminfo.h"

#include <fcntl.h>
#include <malloc.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): setenv, mkdtemp, posix_openpt
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// term.h defines a macro for every capability name: it comes last.
#include <term.h>

namespace guessinggame {
namespace {

// Terminal types of the test's own, compiled with tic into a database of their own that
// TERMINFO names, beside the system's.
class Terminfo : public testing::Test {
protected:
    static void SetUpTestSuite() {
        char dir[] = "/tmp/terminfo-test-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        database_ = dir;
        const std::string source = database_ + "/types.src";
        std::ofstream(source) << "padded|clear padded in proportion to the lines it affects,\n"
                                 "\tclear=\\E[H\\E[2J$<10*>,\n"
                                 "fixed|clear padded alike for any lines,\n"
                                 "\tclear=\\E[H\\E[2J$<10>,\n"
                                 "unpadded|clear with no padding,\n"
                                 "\tclear=\\E[H\\E[2J,\n"
                                 "emptyclear|a clear that is empty,\n"
                                 "\tclear=,\n"
                                 "noclear|no clear at all,\n"
                                 "\tcr=\\r,\n"
                                 "cancelled|clear cancelled,\n"
                                 "\tclear@, use=fixed,\n";
        ASSERT_EQ(compile(source), 0) << "tic -o " << database_ << ' ' << source;
        ASSERT_EQ(setenv("TERMINFO", database_.c_str(), 1), 0);
        ASSERT_EQ(unsetenv("NCURSES_NO_PADDING"), 0);
    }
    // Runs tic on source into the database: its exit status, or -1 when it did not run.
    static int compile(const std::string& source) {
        std::string tic = "tic";
        std::string out = "-o";
        std::string into = database_;
        std::string from = source;
        char* const argv[] = {tic.data(), out.data(), into.data(), from.data(), nullptr};
        pid_t pid = -1;
        if (posix_spawnp(&pid, "tic", nullptr, nullptr, argv, environ) != 0) return -1;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

    static void TearDownTestSuite() {
        std::filesystem::remove_all(database_);
        unsetenv("TERMINFO");
    }

    // A terminal of its own, at 9600 baud, that padding is sent to as the characters that
    // fill the time it takes.
    void SetUp() override {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        tty_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        ASSERT_GE(tty_, 0);
        termios mode{};
        ASSERT_EQ(tcgetattr(tty_, &mode), 0);
        ASSERT_EQ(cfsetospeed(&mode, B9600), 0);
        ASSERT_EQ(tcsetattr(tty_, TCSANOW, &mode), 0);
    }
    void TearDown() override {
        if (tty_ >= 0) close(tty_);
        if (master_ >= 0) close(master_);
    }

    // What clear writes for the type, or "(none)" when the type does not clear.
    [[nodiscard]] std::string cleared(const char* type) const {
        const terminfo t(type, tty_);
        std::ostringstream out;
        t.clear(out);
        return t.clears() ? out.str() : out.str().empty() ? "(none)" : "(none, yet wrote " + out.str() + ")";
    }

    static inline std::string database_;
    int master_ = -1;
    int tty_ = -1;
};

// Padding that is in proportion to the lines affected is sent for the one screen that a clear
// is, as padding for a fixed time is; the character that fills the time is NUL.
// A description loaded is freed when its terminfo goes: however many a program loads one after
// another, it holds no more memory than for one. (Where the allocator counts nothing, as under
// a sanitizer's, whose leak check sees the same, there is nothing to compare.)
TEST_F(Terminfo, EachDescriptionIsFreedWhenItGoes) {
    const auto in_use = [] { return mallinfo2().uordblks; };
    const std::size_t before = in_use();
    std::size_t one = 0;
    {
        const terminfo loaded("unpadded", STDOUT_FILENO);
        ASSERT_TRUE(loaded.clears());
        one = in_use() - before;
    }
    if (one == 0) GTEST_SKIP() << "the allocator counts no memory in use";
    for (int k = 0; k < 50; ++k) {
        const terminfo loaded("unpadded", STDOUT_FILENO);
    }
    EXPECT_LT(in_use() - before, one) << "one description takes " << one << " bytes";
}

TEST_F(Terminfo, AClearIsPaddedAsItsTypeSays) {
    const std::string clear = "\x1b[H\x1b[2J";
    EXPECT_EQ(cleared("unpadded"), clear);
    const std::string fixed = cleared("fixed");
    ASSERT_GT(fixed.size(), clear.size());
    EXPECT_EQ(fixed, clear + std::string(fixed.size() - clear.size(), '\0'));
    EXPECT_EQ(cleared("padded"), fixed);
}

// A type without a clear, or whose clear is empty or cancelled, clears nothing and writes nothing.
TEST_F(Terminfo, ATypeWithoutAClearWritesNothing) {
    EXPECT_EQ(cleared("noclear"), "(none)");
    EXPECT_EQ(cleared("emptyclear"), "(none)");
    EXPECT_EQ(cleared("cancelled"), "(none)");
}

// The library's current terminal is what it was, after a type is loaded, cleared, freed, or
// not found.
TEST_F(Terminfo, TheLibrarysTerminalIsLeftAsItWas) {
    TERMINAL* const before = cur_term;
    for (const char* type : {"unpadded", "padded", "noclear", "no-such-terminal"}) {
        {
            const terminfo t(type, tty_);
            EXPECT_EQ(cur_term, before) << type << ", loaded";
            std::ostringstream out;
            t.clear(out);
            EXPECT_EQ(cur_term, before) << type << ", cleared";
        }
        EXPECT_EQ(cur_term, before) << type << ", freed";
    }
}

// Each description is freed with its object: under LeakSanitizer one that is not fails the test
// run, one description of about 16 KB for each type loaded here.
TEST_F(Terminfo, EachDescriptionIsFreedWithItsObject) {
    const struct {
        const char* type;
        bool clears;
    } cases[] = {{"unpadded", true},    {"padded", true},   {"fixed", true},
                 {"emptyclear", false}, {"noclear", false}, {"cancelled", false}};
    for (const auto& c : cases) {
        const terminfo t(c.type, tty_);
        EXPECT_EQ(t.clears(), c.clears) << c.type;
    }
}

}  // namespace
}  // namespace guessinggame
