// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/platform/file_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "game/platform/error.h"

namespace guessinggame {
namespace {

namespace fs = std::filesystem;

// Everything that the reader gives, in blocks of 4 bytes, and the reads it took.
std::string read_all(file_reader& file, int& reads) {
    std::string got;
    std::array<char, 4> block{};
    reads = 0;
    for (std::size_t n = 1; n > 0 && reads < 100;) {
        n = file.read(block);
        ++reads;
        got.append(block.data(), n);
    }
    return got;
}

// A file is read whole, block by block, and its end is no error. One that cannot be opened, a
// folder among them, says why from the start, and reads as nothing.
TEST(FileReader, ReadsAFileWholeAndTellsWhyItCannot) {
    const fs::path dir = fs::temp_directory_path() / ("file-reader-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "guess.txt", std::ios::binary) << "NAME:Bob\r\nAGE:30\n";
    const struct {
        const char* what;
        fs::path path;
        std::string got;
        int reads;
        int error;
    } cases[] = {
        {"a file", dir / "guess.txt", "NAME:Bob\r\nAGE:30\n", 6, 0},
        {"a missing file", dir / "missing.txt", "", 1, ENOENT},
        {"a folder", dir, "", 1, EISDIR},
    };
    for (const auto& c : cases) {
        file_reader file(c.path.string());
        EXPECT_EQ(file.error(), errno_code(c.error)) << c.what << ", before any read";
        int reads = 0;
        EXPECT_EQ(read_all(file, reads), c.got) << c.what;
        EXPECT_EQ(reads, c.reads) << c.what;
        EXPECT_EQ(file.error(), errno_code(c.error)) << c.what;
    }
    fs::remove_all(dir);
}

// A read that fails gives nothing and says why, and so does every read after it. The process's
// own memory, read at address 0, fails so (EIO).
TEST(FileReader, AFailedReadStaysFailed) {
    file_reader file("/proc/self/mem");
    if (file.error()) GTEST_SKIP() << "no /proc/self/mem to read";
    std::array<char, 16> block{};
    EXPECT_EQ(file.read(block), 0U);
    if (!file.error()) GTEST_SKIP() << "address 0 is readable here";
    const std::error_code error = file.error();
    EXPECT_EQ(error, std::errc::io_error);
    EXPECT_EQ(file.read(block), 0U);
    EXPECT_EQ(file.error(), error);
}

// The lowest descriptor free now: the one that the next file opened would get.
int lowest_free_descriptor() {
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    close(fd);
    return fd;
}

// A reader closes the file it opened when it goes, and nothing else: not one that it refused (a
// folder), and no descriptor it did not open (standard input, when its file could not be
// opened). A file it opens as descriptor 0, as where standard input is closed, is a file like
// any other. Each case runs in a child process, which exits 0 when all held.
TEST(FileReader, ClosesItsOwnFileAndNoOther) {
    const fs::path dir = fs::temp_directory_path() / ("file-reader-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "guess.txt", std::ios::binary) << "NAME:Bob\n";
    const struct {
        const char* what;
        fs::path path;
        std::string got;
    } files[] = {
        {"a file", dir / "guess.txt", "NAME:Bob\n"},
        {"a missing file", dir / "missing.txt", ""},
        {"a folder", dir, ""},
    };
    for (const auto& f : files) {
        for (const bool stdin_closed : {false, true}) {
            EXPECT_EXIT(
                {
                    const auto fail = [](const char* why) {
                        (void)std::fprintf(stderr, "%s\n", why);
                        std::_Exit(1);
                    };
                    if (stdin_closed) {
                        close(STDIN_FILENO);
                    } else {
                        const int null = open("/dev/null", O_RDONLY);
                        if (null < 0 || dup2(null, STDIN_FILENO) != STDIN_FILENO) fail("no standard input");
                        if (null != STDIN_FILENO) close(null);
                    }
                    const int free_before = lowest_free_descriptor();
                    {
                        file_reader file(f.path.string());
                        int reads = 0;
                        if (read_all(file, reads) != f.got) fail("the file did not read as it is");
                        if (f.got.empty() != static_cast<bool>(file.error())) fail("a wrong error");
                    }
                    if (lowest_free_descriptor() != free_before) fail("a descriptor was left open");
                    if (!stdin_closed && fcntl(STDIN_FILENO, F_GETFD) == -1) fail("standard input was closed");
                    std::exit(0);
                },
                testing::ExitedWithCode(0), "")
                << f.what << (stdin_closed ? ", standard input closed" : "");
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace guessinggame
