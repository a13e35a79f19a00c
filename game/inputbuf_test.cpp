// SPDX-License-Identifier: MIT
#include "game/inputbuf.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>

#include "game/joining_thread.h"

namespace guessinggame {
namespace {

// A console that counts its flushes; each flush may hand the game the player's next answer.
class console_buf : public std::streambuf {
public:
    explicit console_buf(int answer_fd) : answer_fd_(answer_fd) {}
    int flushes = 0;
    std::string next_answer;  // written to the input when the console is flushed

protected:
    int sync() override {
        ++flushes;
        if (!next_answer.empty()) {
            EXPECT_EQ(write(answer_fd_, next_answer.data(), next_answer.size()),
                      static_cast<ssize_t>(next_answer.size()));
            next_answer.clear();
        }
        return 0;
    }

private:
    int answer_fd_;
};

class InputBuf : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(pipe(fds_), 0); }
    void TearDown() override {
        close(fds_[0]);
        if (fds_[1] >= 0) close(fds_[1]);
    }
    void feed(const std::string& text) {
        ASSERT_EQ(write(fds_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void close_input() {
        close(fds_[1]);
        fds_[1] = -1;
    }
    int fds_[2] = {-1, -1};
};

TEST_F(InputBuf, TheConsoleIsFlushedOnlyBeforeTheGameWaits) {
    console_buf screen(fds_[1]);
    std::ostream out(&screen);
    inputbuf buf(fds_[0], out);
    std::istream in(&buf);

    feed("first\nsecond\n");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));  // the first read waits for nothing: input is there
    EXPECT_EQ(line, "first");
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "second");
    EXPECT_EQ(screen.flushes, 0);

    // Nothing is left: the prompt must be out before the read waits for the answer.
    screen.next_answer = "third\n";
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "third");
    EXPECT_EQ(screen.flushes, 1);

    close_input();
    EXPECT_FALSE(std::getline(in, line));
    EXPECT_TRUE(in.eof());
}

TEST_F(InputBuf, LinesLongerThanTheBufferArriveWhole) {
    console_buf screen(fds_[1]);
    std::ostream out(&screen);
    inputbuf buf(fds_[0], out);
    std::istream in(&buf);

    const std::string long_line(50000, 'x');
    // More than a pipe holds: written while the game reads.
    joining_thread writer([&] {
        feed(long_line + long_line + "\nshort\n");
        close_input();
    });
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, long_line + long_line);
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "short");
    EXPECT_FALSE(std::getline(in, line));
    writer.join();
}

}  // namespace
}  // namespace guessinggame
