// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace guessinggame {
namespace {
// A terminal clears as its terminfo description says, and one the game cannot clear gets
// nothing at all, not even the common escape sequence.
TEST(Console, ATerminalClearsAsItsTypeSays) {
    struct {
        const char* term;
        console::mode mode;
        const char* want;
    } const cases[] = {
        {"xterm", console::mode::own, "\x1b[H\x1b[2J"},
        {"linux", console::mode::own, "\x1b[H\x1b[J"},
        {"vt100", console::mode::own, "\x1b[H\x1b[J"},  // its padding needs a baud rate
        {"dumb", console::mode::none, ""},              // no clear capability
        {nullptr, console::mode::none, ""},             // TERM unset
        {"", console::mode::none, ""},
        {"no-such-terminal", console::mode::none, ""},
        {"../xterm", console::mode::none, ""},  // a name, never a path
    };
    for (const auto& c : cases) {
        const char* const shown = c.term != nullptr ? c.term : "(unset)";
        std::ostringstream out;
        console screen = console::own(out, c.term);
        EXPECT_EQ(screen.kind(), c.mode) << shown;
        screen.clear();
        screen.clear();
        EXPECT_EQ(out.str(), std::string(c.want) + c.want) << shown;
    }
}

// The console is as wide as its terminal's columns, and 0 wide where standard output is no
// terminal. In a child of its own, whose standard output it may change.
TEST(Console, IsAsWideAsItsTerminal) {
    EXPECT_EXIT(
        {
            const int master = posix_openpt(O_RDWR | O_NOCTTY);
            char name[128];
            if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 ||
                ptsname_r(master, name, sizeof name) != 0)
                std::exit(2);
            const int terminal = open(name, O_RDWR | O_NOCTTY);
            winsize size{};
            size.ws_row = 24;
            size.ws_col = 37;
            if (terminal < 0 || ioctl(terminal, TIOCSWINSZ, &size) != 0) std::exit(2);
            dup2(terminal, STDOUT_FILENO);
            const int on_terminal = console::width();
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            const int on_null = console::width();
            std::exit(on_terminal == 37 && on_null == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace guessinggame
