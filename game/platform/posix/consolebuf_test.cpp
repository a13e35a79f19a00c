// SPDX-License-Identifier: MIT
#include "game/platform/consolebuf.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ostream>
#include <string>
#include <thread>

#include "game/testing/joining_thread.h"

namespace guessinggame {
namespace {

std::string text_of(std::size_t size) {
    std::string s;
    for (std::size_t i = 0; s.size() < size; ++i) s += "line " + std::to_string(i) + "\n";
    s.resize(size);
    return s;
}

// A pipe that takes far less than the text at once, read slowly: every byte still arrives.
TEST(Consolebuf, WaitsOnANonBlockingReader) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK), 0);
    fcntl(fds[1], F_SETPIPE_SZ, 4096);
    const std::string text = text_of(200000);
    std::string got;
    {
        joining_thread reader([&] {
            char buf[1000];
            for (ssize_t n = 0; (n = read(fds[0], buf, sizeof buf)) > 0;) {
                got.append(buf, static_cast<std::size_t>(n));
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        {
            consolebuf out_buf(fds[1]);
            std::ostream out(&out_buf);
            for (std::size_t at = 0; at < text.size(); at += 700) out << text.substr(at, 700);
            out.flush();
            EXPECT_TRUE(out.good());
            EXPECT_EQ(out_buf.error(), 0);
        }
        close(fds[1]);
    }
    close(fds[0]);
    EXPECT_EQ(got.size(), text.size());
    EXPECT_TRUE(got == text);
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
        EXPECT_EQ(out_buf.error(), c.error) << c.name;
        out.clear();
        out << std::string(20000, 'x');  // past the buffer: written at once, and failing
        EXPECT_TRUE(out.bad()) << c.name;
        EXPECT_EQ(out_buf.error(), c.error) << c.name;
    }
    close(fds[1]);
    close(full);
    (void)std::signal(SIGPIPE, previous);
}

}  // namespace
}  // namespace guessinggame
