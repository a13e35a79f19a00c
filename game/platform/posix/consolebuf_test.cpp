// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/platform/consolebuf.h"

#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "game/platform/error.h"
#include "game/platform/interrupt.h"
#include "game/platform/posix/interrupt_waits.h"
#include "game/testing/eventually.h"
#include "game/testing/file_size_limit.h"
#include "game/testing/joining_thread.h"
#include "game/testing/proc_state.h"

namespace guessinggame {
namespace {

std::string text_of(std::size_t size) {
    std::string s;
    for (std::size_t i = 0; s.size() < size; ++i) s += "line " + std::to_string(i) + "\n";
    s.resize(size);
    return s;
}

// A non-blocking pipe that takes far less than the text at once, read only while its writer
// sleeps on it full: every byte still arrives.
TEST(Consolebuf, WaitsOnANonBlockingReader) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK), 0);
    fcntl(fds[1], F_SETPIPE_SZ, 4096);
    const std::string text = text_of(200000);
    const std::string writer = proc_of_thread(thread_id());
    std::atomic<bool> written{false};
    std::string got;
    {
        joining_thread reader([&] {
            char buf[4096];
            const auto writer_waits = [&] { return written || (pipe_full(fds[0]) && asleep(writer)); };
            for (ssize_t n = 0; eventually(writer_waits) && (n = read(fds[0], buf, sizeof buf)) > 0;)
                got.append(buf, static_cast<std::size_t>(n));
        });
        {
            consolebuf out_buf(fds[1]);
            std::ostream out(&out_buf);
            for (std::size_t at = 0; at < text.size(); at += 700) out << text.substr(at, 700);
            out.flush();
            EXPECT_TRUE(out.good());
            EXPECT_FALSE(out_buf.error());
        }
        close(fds[1]);
        written = true;
    }
    close(fds[0]);
    EXPECT_EQ(got.size(), text.size());
    EXPECT_TRUE(got == text);
}

std::array<int, 2> one_page_pipe() {
    std::array<int, 2> fds{-1, -1};
    EXPECT_EQ(pipe(fds.data()), 0);
    fcntl(fds[1], F_SETPIPE_SZ, 4096);
    return fds;
}

// A pipe of one page whose reader waits until its writer, the thread that made it, sleeps on
// the full pipe in the wait that where names ("pipe_write" for a write that blocks), then takes
// everything.
class stalled_reader {
public:
    explicit stalled_reader(std::string_view where)
        : fds_(one_page_pipe()), writer_(proc_of_thread(thread_id())), reader_([this, where] {
              saw_writer_wait_ = eventually([this, where] { return pipe_full(fds_[0]) && waits_in(writer_, where); });
              char buf[4096];
              for (ssize_t n = 0; (n = read(fds_[0], buf, sizeof buf)) > 0;)
                  got_.append(buf, static_cast<std::size_t>(n));
          }) {}
    ~stalled_reader() {
        finish();
        close(fds_[0]);
    }
    stalled_reader(const stalled_reader&) = delete;
    stalled_reader& operator=(const stalled_reader&) = delete;
    stalled_reader(stalled_reader&&) = delete;
    stalled_reader& operator=(stalled_reader&&) = delete;

    [[nodiscard]] int fd() const noexcept { return fds_[1]; }
    // Closes the writing end and gives what the reader got.
    const std::string& finish() {
        if (fds_[1] >= 0) {
            close(fds_[1]);
            fds_[1] = -1;
            reader_.join();
        }
        return got_;
    }
    // Whether the writer was seen in its wait on the full pipe; known once finish() has returned.
    [[nodiscard]] bool saw_writer_wait() const noexcept { return saw_writer_wait_; }

private:
    std::array<int, 2> fds_;
    std::string writer_;
    bool saw_writer_wait_ = false;
    std::string got_;
    joining_thread reader_;
};

// Without an interruption a reader that stalls is waited for in the write itself, which has no
// time limit: the reader gets every byte, and the console is not lost. (After one, the writer
// waits in a poll that the grace bounds.)
TEST(Consolebuf, AStalledReaderIsWaitedForInTheWriteWithoutAnInterruption) {
    const std::string text = text_of(20000);
    stalled_reader reader("pipe_write");
    {
        consolebuf out_buf(reader.fd());
        std::ostream out(&out_buf);
        out << text << std::flush;
        EXPECT_TRUE(out.good());
        EXPECT_FALSE(out_buf.error());
    }
    const std::string& got = reader.finish();
    EXPECT_TRUE(reader.saw_writer_wait()) << "the writer was never seen waiting in its write";
    EXPECT_EQ(got.size(), text.size());
    EXPECT_TRUE(got == text);
}

// A full non-blocking pipe is waited on asleep in a poll, not tried again and again: a writer
// that spins is never seen there.
TEST(Consolebuf, AFullNonBlockingPipeIsWaitedOnWithoutSpinning) {
    const std::string text = text_of(100000);
    stalled_reader reader("poll");
    ASSERT_EQ(fcntl(reader.fd(), F_SETFL, fcntl(reader.fd(), F_GETFL) | O_NONBLOCK), 0);
    {
        consolebuf out_buf(reader.fd());
        std::ostream out(&out_buf);
        out << text << std::flush;
        EXPECT_TRUE(out.good());
    }
    EXPECT_TRUE(reader.finish() == text);
    EXPECT_TRUE(reader.saw_writer_wait()) << "the writer was never seen in a poll on the full pipe";
}

struct piece {
    bool put;  // one character through put, or text through write
    std::string text;
};

// A file of no name, gone when the test is done.
class scratch_file {
public:
    scratch_file() : file_(std::tmpfile()) { EXPECT_NE(file_, nullptr); }
    ~scratch_file() {
        if (file_ != nullptr) {
            EXPECT_EQ(std::fclose(file_), 0);
        }
    }
    scratch_file(const scratch_file&) = delete;
    scratch_file& operator=(const scratch_file&) = delete;
    scratch_file(scratch_file&&) = delete;
    scratch_file& operator=(scratch_file&&) = delete;

    [[nodiscard]] int fd() const noexcept { return file_ != nullptr ? fileno(file_) : -1; }
    [[nodiscard]] std::string contents() const {
        std::string got;
        char buf[4096];
        for (ssize_t n = 0; (n = pread(fd(), buf, sizeof buf, static_cast<off_t>(got.size()))) > 0;)
            got.append(buf, static_cast<std::size_t>(n));
        return got;
    }

private:
    std::FILE* file_;
};

// Output written to a file through the console's buffer, a piece at a time: what the file holds.
std::string written_through_the_buffer(const std::vector<piece>& pieces) {
    const scratch_file file;
    {
        consolebuf out_buf(file.fd());
        std::ostream out(&out_buf);
        for (const piece& p : pieces) {
            if (p.put)
                out.put(p.text[0]);
            else
                out.write(p.text.data(), static_cast<std::streamsize>(p.text.size()));
        }
        out.flush();
        EXPECT_TRUE(out.good());
        EXPECT_FALSE(out_buf.error());
    }
    return file.contents();
}

// Text that meets the end of the buffer exactly, by a write or by a character, arrives whole
// and in order.
TEST(Consolebuf, TextThatExactlyFillsTheBufferArrivesInOrder) {
    constexpr std::size_t size = consolebuf::buffer_size;
    const std::string text = text_of(10 * size);
    // Consecutive pieces of text, so that any byte lost, doubled or moved shows.
    std::size_t at = 0;
    const auto next = [&](std::size_t n) {
        piece p{false, text.substr(at, n)};
        at += n;
        return p;
    };
    const auto put = [&] {
        piece p{true, text.substr(at, 1)};
        at += 1;
        return p;
    };
    const struct {
        const char* what;
        std::vector<piece> pieces;
    } cases[] = {
        {"a character when the buffer is exactly full", {next(size), put(), next(10)}},
        {"a character after characters that fill the buffer", {next(size - 1), put(), put(), put()}},
        {"a write that exactly fills what is left", {next(100), next(size - 100), next(50)}},
        {"a write that exactly fills what is left, then a character", {next(100), next(size - 100), put()}},
        {"a write one byte past what is left", {next(100), next(size - 99), put()}},
        {"a write of the buffer's size onto some text", {next(100), next(size), put()}},
        {"two writes of the buffer's size", {next(size), next(size), put()}},
    };
    for (const auto& c : cases) {
        std::string want;
        for (const piece& p : c.pieces) want += p.text;
        const std::string got = written_through_the_buffer(c.pieces);
        EXPECT_EQ(got.size(), want.size()) << c.what;
        EXPECT_TRUE(got == want) << c.what;
    }
}

// A write that takes a single byte is progress: the next write is the one that fails, and the
// console is lost for what that one says.
TEST(Consolebuf, AWriteOfOneByteIsProgress) {
    const scratch_file file;
    ASSERT_EQ(write(file.fd(), "0123456789", 10), 10);
    std::error_code error;
    bool bad = false;
    {
        const file_size_limit limit(11);  // room for one more byte
        consolebuf out_buf(file.fd());
        std::ostream out(&out_buf);
        out << "abc" << std::flush;
        bad = out.bad();
        error = out_buf.error();
    }
    EXPECT_TRUE(bad);
    EXPECT_EQ(error, std::errc::file_too_large);
    EXPECT_EQ(file.contents(), "0123456789a");
}

// overflow without a character (end of file), as a caller may flush with it, writes out what is
// buffered and nothing more: no byte for the end of file.
TEST(Consolebuf, AnOverflowWithoutACharacterOnlyFlushes) {
    struct exposed : consolebuf {
        using consolebuf::consolebuf;
        using consolebuf::overflow;
    };
    using traits = std::streambuf::traits_type;
    const scratch_file file;
    exposed out_buf(file.fd());
    std::ostream out(&out_buf);
    out << "abc";
    EXPECT_EQ(file.contents(), "");
    EXPECT_FALSE(traits::eq_int_type(out_buf.overflow(traits::eof()), traits::eof()));
    EXPECT_EQ(file.contents(), "abc");
}

// Output that cannot be written is lost for good, and says why.
TEST(Consolebuf, AFailedWriteLosesTheConsole) {
    const auto previous = std::signal(SIGPIPE, SIG_IGN);  // as in the game
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    const struct {
        const char* name;
        int fd;
        int error;
    } cases[] = {{"a pipe without a reader", fds[1], EPIPE}, {"a full device", full, ENOSPC}};
    for (const auto& c : cases) {
        consolebuf out_buf(c.fd);
        std::ostream out(&out_buf);
        out << "Enter your name : " << std::flush;
        EXPECT_TRUE(out.bad()) << c.name;
        EXPECT_EQ(out_buf.error(), errno_code(c.error)) << c.name;
        out.clear();
        out << std::string(2 * consolebuf::buffer_size, 'x');  // past the buffer: handed on at once, and refused
        EXPECT_TRUE(out.bad()) << c.name;
        EXPECT_EQ(out_buf.error(), errno_code(c.error)) << c.name;
    }
    close(fds[1]);
    close(full);
    (void)std::signal(SIGPIPE, previous);
}

// A write or a character that finds the buffer full flushes it first: when that flush fails,
// it fails too, however little it hands on, and the stream goes bad.
TEST(Consolebuf, AWriteWhoseFlushFailsFails) {
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    for (const bool put : {false, true}) {
        consolebuf out_buf(full);
        std::ostream out(&out_buf);
        out << std::string(consolebuf::buffer_size, 'x');  // exactly the buffer: nothing written yet
        EXPECT_TRUE(out.good());
        if (put)
            out.put('c');
        else
            out.write("c", 1);
        EXPECT_TRUE(out.bad()) << (put ? "put" : "write");
        EXPECT_EQ(out_buf.error(), std::errc::no_space_on_device) << (put ? "put" : "write");
        out.clear();
    }
    close(full);
}

// After an interruption a reader that takes nothing within the grace is given up for good: what
// the game writes later is dropped, even once the reader takes again.
// In a child process of its own, as install is for the whole process: exits 0 when all holds.
[[noreturn]] void give_up_on_a_reader_then_write() {
    alarm(20);
    (void)std::signal(SIGINT, SIG_DFL);
    interrupt::install();
    const std::array<int, 2> fds = one_page_pipe();
    const std::string page(4096, '.');
    if (write(fds[1], page.data(), page.size()) != 4096) std::_Exit(2);
    (void)std::raise(SIGINT);
    consolebuf out_buf(fds[1]);
    std::ostream out(&out_buf);
    out << "lost" << std::flush;
    if (!out.bad()) std::_Exit(3);
    std::string drained(4096, '\0');
    if (read(fds[0], drained.data(), drained.size()) != 4096) std::_Exit(4);
    out.clear();
    out << "later" << std::flush;
    if (!out.bad() || out_buf.error()) std::_Exit(5);
    if (interrupt::ready(fds[0], POLLIN, 0)) std::_Exit(6);  // nothing reached the pipe
    std::exit(0);
}

TEST(Consolebuf, AReaderGivenUpAfterAnInterruptionStaysGivenUp) {
    EXPECT_EXIT(give_up_on_a_reader_then_write(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace guessinggame
