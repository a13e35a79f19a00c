// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/app/tell.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>

namespace guessinggame {
namespace {

// A stream buffer that counts the writes it is handed, so that a line written in pieces shows.
class counting_buf : public std::stringbuf {
public:
    int writes = 0;
    int syncs = 0;

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        ++writes;
        return std::stringbuf::xsputn(s, n);
    }
    int sync() override {
        ++syncs;
        return 0;
    }
};

// The line goes out whole and at once: an error stream shared with another writer, or one that
// the process leaves right after, keeps it in one piece.
TEST(Tell, WritesOneWholeLineAndFlushesIt) {
    counting_buf buf;
    std::ostream errors(&buf);
    tell(errors, "standard input", "Is a directory");
    EXPECT_EQ(buf.str(), "guessinggame: standard input: Is a directory\n");
    EXPECT_EQ(buf.writes, 1);
    EXPECT_EQ(buf.syncs, 1);
}

}  // namespace
}  // namespace guessinggame
