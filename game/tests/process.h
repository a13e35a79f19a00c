// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// process: what the tests that run the built game as a process share: starting it on the
// descriptors and in the folder given, reading and feeding it, and waiting for it to end.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/testing/descriptor.h"
#include "game/testing/eventually.h"
#include "game/testing/fixed_screens.h"
#include "game/testing/named_rows.h"
#include "game/testing/proc_state.h"

namespace guessinggame {

namespace fs = std::filesystem;

// How a game is started: its standard streams (-1 leaves one closed; the caller keeps its own
// descriptors), its folder, and whether it runs in a session of its own, with `in` as its
// controlling terminal, or in a process group of its own in this session.
struct launch {
    int in = -1;
    int out = -1;
    int err = -1;
    bool new_session = false;
    bool new_group = false;
    // Run in the child just before the game starts. The test may have threads, so it calls only
    // what is async-signal-safe, and allocates nothing: what it needs is made before.
    std::function<void()> setup{};
    fs::path cwd{};                   // where it plays
    std::vector<std::string> args{};  // after the program's name
    std::vector<std::string> env{};   // "NAME=value" set in its environment; "NAME" taken out of it
};

// Starts the game as `how` says, under the emulator that runs this test when it is cross-built.
// Whatever the test runner ignores or blocks, the game starts with no signal blocked, with the
// default action of each signal it catches or ignores itself, and with none of this process's
// other descriptors. Its program is opened and its folder entered before how.setup runs.
[[nodiscard]] pid_t start(const launch& how);

// Takes from this process, and from what it runs from now on, root's rights over files that are
// not its own to give (CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH, out of its bounding, inheritable
// and ambient sets, whichever of them the test's own parent filled), so that a file's mode holds
// for the game even when it runs as root: a root's test of a file that the game may not read, in
// place of running it as another user, who could not reach a folder of mode 0700. For
// launch::setup; false when the system refuses.
[[nodiscard]] bool drop_rights_over_files() noexcept;

// Waits for the game to end; one that still runs after wait_limit is killed, and fails the test.
// Gives its wait status.
int wait_for(pid_t pid);

// Reads fd until the text holds `until` (or, when empty, until the other end closes), for
// wait_limit at most, so that a stuck game fails the test instead of hanging it.
[[nodiscard]] std::string read_from(int fd, const std::string& until = {});

// Writes all of text to fd: 0, or the errno of the write that failed. A game that has ended
// takes no more input: that is EPIPE here, never a SIGPIPE, since the tests ignore it.
[[nodiscard]] int send(int fd, std::string_view text);

// Whether a game's wait status is death by the signal dies_of or, when that is unset, an exit
// with exit_code.
[[nodiscard]] testing::AssertionResult ends_as(int status, std::optional<int> dies_of, int exit_code = 0);

// The times what occurs in text.
[[nodiscard]] std::size_t count(const std::string& text, const std::string& what);

// Standard error without what a coverage build's runtime says when a file-size limit leaves no
// room for its profile: that is the build's word, not the game's.
[[nodiscard]] std::string without_profile_errors(const std::string& text);

// The first winning number of every run on this system, as game/tests/e2e/draws.txt holds it,
// and a number that loses the first round.
[[nodiscard]] int first_draw();
[[nodiscard]] std::string losing_guess();

// What the game shows and logs in the games that the tests play.
inline const std::string header500 = "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\n";
inline const std::string stake_prompt = "Guest,enter money to bet : RS.";
inline const std::string again_prompt = "-->Do you want to play again (y/n)? ";

// A game on pipes: the test writes its input to `input` and reads its output from `output`.
struct piped {
    pid_t pid = -1;
    descriptor input;
    descriptor output;
};

// A pseudo-terminal for the game: the test holds its master side.
struct pty {
    descriptor master;
    descriptor slave;
};
// A new pseudo-terminal, its slave side opened with slave_flags; the slave side is closed when
// the system gives none.
[[nodiscard]] pty open_pty(int slave_flags);

// A fresh folder for each test's guess.txt, removed afterwards.
class Process : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the game as `how` says, in the test's folder unless how.cwd names another.
    [[nodiscard]] pid_t start(launch how) const;
    // Starts the game on pipes, its output and standard error on one, in the test's folder
    // unless cwd names another.
    [[nodiscard]] piped start_piped(const fs::path& cwd = {}) const;

    // guess.txt in the test's folder, or in dir.
    [[nodiscard]] std::string log_text(const fs::path& dir = {}) const;

    fs::path dir_;
};

}  // namespace guessinggame
