// SPDX-License-Identifier: MIT
#include "game/platform/logfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

namespace guessinggame {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class Logfile : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("logfile_test_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directory(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes the records through a stream, as the game's log does, and gives back what the
    // player was told.
    static std::string write(const fs::path& path, std::initializer_list<std::string_view> records) {
        std::ostringstream told;
        logfile file(path.string(), told);
        std::ostream log(&file);
        for (const std::string_view r : records) log.write(r.data(), static_cast<std::streamsize>(r.size())).flush();
        return told.str();
    }

    fs::path dir_;
};

TEST_F(Logfile, AppendsWholeRecordsAndSaysNothing) {
    const fs::path p = dir_ / "guess.txt";
    std::ofstream(p) << "\nNAME:Ann\n";
    EXPECT_EQ(write(p, {"\nNAME:Bob\nAGE:30\n", "BETAMOUNT1:5\n"}), "");
    EXPECT_EQ(contents(p), "\nNAME:Ann\n\nNAME:Bob\nAGE:30\nBETAMOUNT1:5\n");
}

// A log that cannot be opened or written is told once, in one line that says why.
TEST_F(Logfile, TellsOnceWhyTheGameIsNotRecorded) {
    const std::string not_open = "; this game is not recorded\n";
    const std::string rest = "; the rest of this game is not recorded\n";
    const struct {
        const char* name;
        std::function<fs::path(const fs::path&)> make;
        std::string told;  // after "guessinggame: <path>: "
    } cases[] = {
        {"a directory", [](const fs::path& d) { return d; }, "Is a directory" + not_open},
        {"a missing folder", [](const fs::path& d) { return d / "no" / "guess.txt"; },
         "No such file or directory" + not_open},
        {"a full device", [](const fs::path&) { return fs::path("/dev/full"); }, "No space left on device" + rest},
        {"a FIFO without a reader",
         [](const fs::path& d) {
             fs::path f = d / "fifo";
             mkfifo(f.c_str(), 0600);
             return f;
         },
         "No such device or address" + not_open},
    };
    for (const auto& c : cases) {
        const fs::path p = c.make(dir_);
        EXPECT_EQ(write(p, {"\nNAME:Bob\n", "AGE:30\n", "BETAMOUNT1:5\n"}),
                  "guessinggame: " + p.string() + ": " + c.told)
            << c.name;
    }
}

TEST_F(Logfile, AReaderThatGoesAwayIsAFailedWrite) {
    const fs::path p = dir_ / "fifo";
    ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
    const int reader = open(p.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::ostringstream told;
    logfile file(p.string(), told);
    std::ostream log(&file);
    ASSERT_TRUE(file.is_open());
    log << "\nNAME:Bob\n" << std::flush;
    char got[32] = {};
    EXPECT_EQ(read(reader, got, sizeof got), 10);
    close(reader);
    // The test, like the game, ignores SIGPIPE: the failed write says EPIPE.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    log << "AGE:30\n" << std::flush;
    log.clear();
    log << "AMOUNT: RS.5\n" << std::flush;
    (void)std::signal(SIGPIPE, previous);
    EXPECT_TRUE(log.bad());
    EXPECT_EQ(told.str(), "guessinggame: " + p.string() + ": Broken pipe; the rest of this game is not recorded\n");
}

// A record that fits only in part is taken out again: the file ends with whole records, and
// nothing is written after it, even where a later record would fit.
TEST_F(Logfile, ARecordThatDoesNotFitIsTakenOutAgain) {
    const fs::path p = dir_ / "guess.txt";
    std::ofstream(p) << "\nNAME:Ann\n";  // 10 bytes
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 40;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string told = write(p, {"\nNAME:Bob\nAGE:30\n", "AMOUNT: RS.500\nBETAMOUNT1:5\n", "X\n"});
    setrlimit(RLIMIT_FSIZE, &saved);
    (void)std::signal(SIGXFSZ, previous);
    EXPECT_EQ(contents(p), "\nNAME:Ann\n\nNAME:Bob\nAGE:30\n");
    EXPECT_EQ(told, "guessinggame: " + p.string() + ": File too large; the rest of this game is not recorded\n");
}

}  // namespace
}  // namespace guessinggame
