// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/platform/inputbuf.h"

#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <istream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "game/logic/input.h"
#include "game/platform/error.h"
#include "game/platform/interrupt.h"
#include "game/testing/eventually.h"
#include "game/testing/joining_thread.h"
#include "game/testing/proc_state.h"

namespace guessinggame {
namespace {

// Set once a console that interrupts the game when its answers are over has none left.
bool answers_over = false;
bool when_answers_are_over() noexcept { return answers_over; }

// A console that counts its flushes; each flush may hand the game the player's next answer.
class console_buf : public std::streambuf {
public:
    explicit console_buf(int answer_fd) : answer_fd_(answer_fd) {}
    int flushes = 0;
    std::deque<std::string> answers;   // the next is written to the input at each flush
    bool lost = false;                 // whether a flush fails, as one to a console that is gone
    bool interrupt_when_over = false;  // whether a flush with no answer left interrupts the game

protected:
    int sync() override {
        ++flushes;
        if (lost) return -1;
        if (answers.empty()) {
            if (interrupt_when_over) answers_over = true;
        } else {
            const std::string next = answers.front();
            answers.pop_front();
            EXPECT_EQ(write(answer_fd_, next.data(), next.size()), static_cast<ssize_t>(next.size()));
        }
        return 0;
    }

private:
    int answer_fd_;
};

bool never() noexcept { return false; }

// An interruption that the test raises by hand.
bool interrupted = false;
bool interrupted_by_hand() noexcept { return interrupted; }

// The game's side of the pipe: the input read from its read end, and a console whose flushes
// may answer on its write end.
struct game_input {
    game_input(const int (&fds)[2], bool (*check)() noexcept)
        : screen(fds[1]), out(&screen), buf(fds[0], out, check), in(&buf) {}
    console_buf screen;
    std::ostream out;
    inputbuf buf;
    std::istream in;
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
    game_input game(fds_, never);
    auto& [screen, out, buf, in] = game;

    feed("first\nsecond\n");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));  // the first read waits for nothing: input is there
    EXPECT_EQ(line, "first");
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "second");
    EXPECT_EQ(screen.flushes, 0);

    // Nothing is left: the prompt must be out before the read waits for the answer.
    screen.answers = {"third\n"};
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "third");
    EXPECT_EQ(screen.flushes, 1);

    close_input();
    EXPECT_FALSE(std::getline(in, line));
    EXPECT_TRUE(in.eof());
}

TEST_F(InputBuf, LinesLongerThanTheBufferArriveWhole) {
    game_input game(fds_, never);
    auto& [screen, out, buf, in] = game;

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

// A line whose line feed comes only with a later read is the text of those reads alone, however
// much of an older line the buffer still holds beyond them.
TEST_F(InputBuf, ALineInTwoReadsTakesNothingOld) {
    const struct {
        const char* what;
        std::deque<std::string> reads;  // each read waits, so each answer is a read of its own
        std::vector<std::string> lines;
    } cases[] = {
        {"a line in two reads after a longer one", {"0123456789\n", "ab", "c\n"}, {"0123456789", "abc"}},
        {"a line that starts after another in the same read", {"012345\n", "x\nab", "c\n"}, {"012345", "x", "abc"}},
    };
    for (const auto& c : cases) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        {
            game_input game(fds, never);
            game.screen.answers = c.reads;
            for (const std::string& want : c.lines) {
                std::string line;
                ASSERT_TRUE(std::getline(game.in, line)) << c.what;
                EXPECT_EQ(line, want) << c.what;
            }
            EXPECT_EQ(game.screen.flushes, static_cast<int>(c.reads.size())) << c.what;
        }
        close(fds[0]);
        close(fds[1]);
    }
}

// The input ends at the next line once the game is interrupted, though more is at hand.
TEST_F(InputBuf, AnInterruptionEndsTheInputAtTheNextLine) {
    game_input game(fds_, interrupted_by_hand);
    auto& [screen, out, buf, in] = game;

    interrupted = false;
    feed("first\nsecond\nthird\n");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "first");
    interrupted = true;
    EXPECT_FALSE(std::getline(in, line)) << line;
    EXPECT_TRUE(in.eof());
    interrupted = false;
}

// An Enter sent as CR and LF in two reads, as byte-by-byte senders and serial lines send it, is
// one Enter, as it is when both come at once; a lone CR is an Enter that waits for nothing more.
TEST_F(InputBuf, ACarriageReturnAndItsLineFeedInTwoReadsAreOneEnter) {
    const struct {
        const char* what;
        std::deque<std::string> reads;  // each a read of its own
        std::string name;
    } cases[] = {
        {"CR, then LF and the name", {"\r", "\nBob\n"}, "Bob"},
        {"CR, then LF, then the name", {"\r", "\n", "Bob\n"}, "Bob"},
        {"CR LF at once", {"\r\nBob\n"}, "Bob"},
        {"a lone CR, then the name", {"\r", "Bob\n"}, "Bob"},
        {"a name ending in CR, then its LF", {"\n", "Bob\r", "\n"}, "Bob"},
        {"CR, LF, then an empty name", {"\r", "\n", "\n"}, ""},
    };
    for (const auto& c : cases) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        {
            game_input game(fds, never);
            game.screen.answers = c.reads;
            ASSERT_TRUE(read_enter(game.in)) << c.what;
            // The key's own wait, and no look past it: the name's prompt comes first.
            EXPECT_EQ(game.screen.flushes, 1) << c.what;
            EXPECT_EQ(read_line(game.in), c.name) << c.what;
        }
        close(fds[0]);
        close(fds[1]);
    }
}

// How the input opens: a UTF-8 byte-order mark, whole or split across reads, is dropped; a
// UTF-16 one refuses the input before its first answer, and says so.
TEST_F(InputBuf, AByteOrderMarkIsDroppedOrRefused) {
    const std::error_code utf16_refused = platform_error::utf16_input;
    const std::error_code none;
    const std::string full(65535, 'x');  // with the one byte before it, the whole buffer
    const struct {
        const char* what;
        std::deque<std::string> reads;
        bool read;         // whether a line is read
        std::string line;  // the first line, as read
        std::error_code failure;
    } cases[] = {
        {"a UTF-8 mark", {"\xEF\xBB\xBFGuest\n"}, true, "Guest", none},
        {"a UTF-8 mark in three reads", {"\xEF", "\xBB", "\xBFGuest\n"}, true, "Guest", none},
        {"a UTF-8 mark alone in its read", {"\xEF\xBB\xBF", "Guest\n"}, true, "Guest", none},
        {"a mark only at the very start", {"\xEF\xBB\xBF\xEF\xBB\xBFGuest\n"}, true, "\xEF\xBB\xBFGuest", none},
        {"the start of a mark that is none", {"\xEF\xBBx\n"}, true, "\xEF\xBBx", none},
        {"UTF-16, little-endian", {std::string("\xFF\xFE\n\0G\0", 6)}, false, "", utf16_refused},
        {"UTF-16, big-endian", {std::string("\xFE\xFF\0\n\0G", 6)}, false, "", utf16_refused},
        {"UTF-16 whose mark is split", {"\xFF", std::string("\xFE\n\0", 3)}, false, "", utf16_refused},
        {"big-endian UTF-16 whose mark is split", {"\xFE", std::string("\xFF\0\n", 3)}, false, "", utf16_refused},
        // A whole mark waits for nothing more, though it is all that came.
        {"a UTF-16 mark alone", {"\xFF\xFE"}, false, "", utf16_refused},
        {"a big-endian UTF-16 mark alone", {"\xFE\xFF"}, false, "", utf16_refused},
        {"the start of a UTF-8 mark, then a full buffer", {"\xEF", full + "\n"}, true, "\xEF" + full, none},
    };
    for (const auto& c : cases) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        {
            answers_over = false;
            game_input game(fds, when_answers_are_over);
            game.screen.answers = c.reads;
            // A read that waits for more than was sent ends, and is counted.
            game.screen.interrupt_when_over = true;
            std::string line;
            EXPECT_EQ(static_cast<bool>(std::getline(game.in, line)), c.read) << c.what;
            if (c.read) {
                EXPECT_EQ(line, c.line) << c.what;
            }
            EXPECT_EQ(game.buf.error(), c.failure) << c.what;
            if (!c.read) {
                game.in.clear();
                EXPECT_FALSE(std::getline(game.in, line)) << c.what << ": refused for good";
            }
            // Each read waited for its answer, and none for more.
            EXPECT_EQ(game.screen.flushes, static_cast<int>(c.reads.size())) << c.what;
        }
        close(fds[0]);
        close(fds[1]);
    }
}

// Input that ends inside a byte-order mark, or just after one: what came of it is the input.
TEST(InputBufEnd, TheInputMayEndInOrAfterAMark) {
    const struct {
        std::string sent;
        bool read;
        std::string line;
    } cases[] = {
        {"\xEF", true, "\xEF"},
        {"\xEF\xBB", true, "\xEF\xBB"},
        {"\xFE", true, "\xFE"},
        {"\xEF\xBB\xBF", false, ""},
    };
    for (const auto& c : cases) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        ASSERT_EQ(write(fds[1], c.sent.data(), c.sent.size()), static_cast<ssize_t>(c.sent.size()));
        close(fds[1]);
        std::ostringstream screen;
        inputbuf buf(fds[0], screen, never);
        std::istream in(&buf);
        std::string line;
        EXPECT_EQ(static_cast<bool>(std::getline(in, line)), c.read) << testing::PrintToString(c.sent);
        EXPECT_EQ(line, c.line) << testing::PrintToString(c.sent);
        EXPECT_TRUE(in.eof()) << testing::PrintToString(c.sent);
        EXPECT_FALSE(buf.error()) << testing::PrintToString(c.sent);
        close(fds[0]);
    }
}

// A read that fails ends the input and says why; it is not the end of the input, nor tried
// again for ever.
TEST(InputBufFailure, AReadThatFailsEndsTheInputAndSaysWhy) {
    // In a child process, so that a read tried again for ever is ended, and the test fails.
    EXPECT_EXIT(
        {
            alarm(10);
            const int directory = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            std::ostringstream screen;
            inputbuf buf(directory, screen, never);
            std::istream in(&buf);
            std::string line;
            const bool first = static_cast<bool>(std::getline(in, line));
            const bool again = static_cast<bool>(std::getline(in, line));  // and it stays ended
            (void)std::fprintf(stderr, "opened %d, read %d then %d, failure '%s'\n", directory >= 0, first, again,
                               buf.error().message().c_str());
            std::_Exit(directory >= 0 && !first && !again && buf.error() == std::errc::is_a_directory ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A non-blocking input that has nothing yet is waited for, with the prompt out first: each
// piece of the answer comes once the reader has taken all before and sleeps.
TEST_F(InputBuf, ANonBlockingInputIsWaitedFor) {
    ASSERT_EQ(fcntl(fds_[0], F_SETFL, fcntl(fds_[0], F_GETFL) | O_NONBLOCK), 0);
    game_input game(fds_, never);
    const std::string reader = proc_of_thread(thread_id());
    joining_thread sender([&] {
        for (const char* piece : {"Gu", "est", "\n"}) {
            EXPECT_TRUE(eventually([&] { return pipe_held(fds_[0]) == 0 && asleep(reader); }));
            feed(piece);
        }
    });
    std::string line;
    ASSERT_TRUE(std::getline(game.in, line));
    EXPECT_EQ(line, "Guest");
    EXPECT_GE(game.screen.flushes, 1);
    EXPECT_FALSE(game.buf.error());
}

// Empties the input at the look that the game takes after its wait, the second that finds
// something to read: the read that follows finds nothing, as when another reader of a shared
// input got there first.
int thief_fd = -1;
int looks_at_something = 0;
bool stolen = false;
bool steal_after_the_wait() noexcept {
    pollfd p{thief_fd, POLLIN, 0};
    if (!stolen && poll(&p, 1, 0) == 1 && ++looks_at_something == 2) {
        char buf[64];
        while (read(thief_fd, buf, sizeof buf) > 0) {
        }
        stolen = true;
    }
    return false;
}

// A non-blocking input that has nothing after all when the game reads it is waited on again:
// no failure, and the answer that comes next is read.
TEST_F(InputBuf, AnInputEmptiedByAnotherReaderIsWaitedOnAgain) {
    ASSERT_EQ(fcntl(fds_[0], F_SETFL, fcntl(fds_[0], F_GETFL) | O_NONBLOCK), 0);
    thief_fd = fds_[0];
    game_input game(fds_, steal_after_the_wait);
    game.screen.answers = {"x", "Guest\n"};
    std::string line;
    ASSERT_TRUE(std::getline(game.in, line));
    EXPECT_TRUE(stolen);
    EXPECT_EQ(line, "Guest");
    EXPECT_FALSE(game.buf.error());
}

// Raised by the look that the game takes just before it waits, after that look said no: the
// interruption comes between the look and the wait, and only the wake pipe can end the wait.
bool flushed = false;
bool raised = false;
bool interrupted_just_before_the_wait() noexcept {
    if (flushed && !raised) {
        raised = true;
        (void)std::raise(SIGINT);
        return false;
    }
    return interrupt::pending();
}

class flag_console : public std::streambuf {
protected:
    int sync() override {
        flushed = true;
        return 0;
    }
};

TEST_F(InputBuf, AnInterruptionJustBeforeTheWaitEndsIt) {
    // In a child process of its own, as the interruption's handlers are for the whole process.
    EXPECT_EXIT(
        {
            (void)std::signal(SIGINT, SIG_DFL);  // caught by install, whatever this run inherited
            interrupt::install();
            alarm(10);  // a wait that nothing ends is killed, and the test fails
            flag_console screen;
            std::ostream out(&screen);
            inputbuf buf(fds_[0], out, interrupted_just_before_the_wait);
            std::istream in(&buf);
            std::string line;
            const bool got = static_cast<bool>(std::getline(in, line));
            std::_Exit(!got && raised && interrupt::pending() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// An interruption checked for at each point of a read ends the input there, with no byte of it
// handed out: the check turns true on its nth call, which falls before the buffer is looked at,
// before the descriptor is, before the wait, and after it.
int checks = 0;
int true_from = 0;
bool true_from_nth_check() noexcept { return ++checks >= true_from; }

TEST_F(InputBuf, AnInterruptionAtAnyPointOfAReadEndsTheInput) {
    for (int nth = 1; nth <= 5; ++nth) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        {
            checks = 0;
            true_from = nth;
            game_input game(fds, true_from_nth_check);
            game.screen.answers = {"answer\n"};
            std::string line;
            const bool read = static_cast<bool>(std::getline(game.in, line));
            if (nth <= 4) {
                EXPECT_FALSE(read) << nth << ": '" << line << "'";
                EXPECT_TRUE(game.in.eof()) << nth;
            } else {
                EXPECT_TRUE(read) << nth;  // the check of the next read
                EXPECT_EQ(line, "answer") << nth;
            }
        }
        close(fds[0]);
        close(fds[1]);
    }
}

// Once the console cannot be written, the input ends before its next wait: nothing of an
// earlier answer is handed out again as a new one.
TEST_F(InputBuf, ALostConsoleEndsTheInputBeforeItsNextWait) {
    game_input game(fds_, never);
    feed("500\n");
    std::string line;
    ASSERT_TRUE(std::getline(game.in, line));
    EXPECT_EQ(line, "500");
    game.screen.lost = true;
    EXPECT_FALSE(std::getline(game.in, line)) << line;
    EXPECT_TRUE(game.in.eof());
}

// After the end of the input nothing of it is read again, not even by stepping back.
TEST_F(InputBuf, AfterTheEndNothingIsReadAgain) {
    game_input game(fds_, never);
    feed("ab");
    close_input();
    std::string word;
    ASSERT_TRUE(game.in >> word);
    EXPECT_EQ(word, "ab");
    EXPECT_TRUE(game.in.eof());
    game.in.clear();
    game.in.unget();
    EXPECT_EQ(game.in.get(), std::istream::traits_type::eof());
}

}  // namespace
}  // namespace guessinggame
