// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/log_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

namespace guessinggame {
namespace {

TEST(LogWriter, RecordsOfAGameInOrder) {
    std::ostringstream out;
    log_writer log(out);
    log.header("Guest", 30, 500);
    log.bet(1, 100);
    log.lost(100, 400);
    log.bet(2, 20);
    log.won(200, 600);
    log.closing(600);
    EXPECT_EQ(out.str(),
              "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\n"
              "BETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\n"
              "BETAMOUNT2:20\nWON RS.200\nAMOUNT: RS.600\n"
              "CURRENT AMOUNT IN HAND: RS.600\n");
}

// The writer neither trims nor checks: the name's outer spaces stay, an empty name still gets its
// line, and a second header may follow the first with no closing between.
TEST(LogWriter, ValuesAreWrittenAsTheyAre) {
    std::ostringstream out;
    log_writer log(out);
    log.header("  Mary Ann ", 18, 0.5);
    log.header("", 120, 1e6);
    log.bet(12, 2.25);
    EXPECT_EQ(out.str(),
              "\nNAME:  Mary Ann \nAGE:18\nAMOUNT: RS.0.5\n"
              "\nNAME:\nAGE:120\nAMOUNT: RS.1e+06\n"
              "BETAMOUNT12:2.25\n");
}

TEST(LogWriter, EveryRecordReachesTheFileAtOnce) {
    // The random number keeps test runs that share the temporary directory off each other's file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("log_writer_test_" + std::to_string(std::random_device{}()) + "_guess.txt");
    // The log is opened to append, so a leftover file would put old text before the expected
    // records.
    std::filesystem::remove(path);
    // Reads through a stream of its own while the log is still open, so it sees only what has left
    // the writer's buffer; without the flush these short records could still be waiting there.
    auto on_disk = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    {
        std::ofstream file(path, std::ios::app | std::ios::binary);
        log_writer log(file);
        log.header("Guest", 30, 500);
        EXPECT_EQ(on_disk(), "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\n");
        log.bet(1, 100);
        EXPECT_EQ(on_disk(), "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:100\n");
    }
    // The block above has closed the log by now; some platforms refuse to remove an open file.
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace guessinggame
