// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/tests/process.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

namespace guessinggame {

pid_t start(const launch& how) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) sigaction(sig, &default_action, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (how.new_session) {
        setsid();
        ioctl(how.in, TIOCSCTTY, 0);
    } else if (how.new_group) {
        setpgid(0, 0);
    }
    const int fds[] = {how.in, how.out, how.err};
    for (int fd = 0; fd < 3; ++fd)
        if (fds[fd] >= 0) dup2(fds[fd], fd);
    // The test's other ends of the pipes must not stay open in the game.
    close_range(3, ~0U, 0);
    // The program and its folder are reached before the setup, which may take rights away: the
    // game then needs no right to the folders above them (the build tree or TMPDIR may be in a
    // folder of mode 0700). The program is run from this descriptor, above the standard three.
    descriptor program(open(GUESSINGGAME_EXE, O_RDONLY | O_CLOEXEC));
    if (program.get() >= 0 && program.get() < 3) program.reset(fcntl(program.get(), F_DUPFD_CLOEXEC, 3));
    if (!program.is_open() || chdir(how.cwd.c_str()) != 0) _exit(127);
    for (int fd = 0; fd < 3; ++fd)
        if (fds[fd] < 0) close(fd);
    if (how.setup) how.setup();
    std::vector<std::string> words = {"guessinggame"};
#ifdef GUESSINGGAME_EMULATOR
    // A cross-built game runs under the emulator that runs this test, which opens the program
    // through the descriptor that it inherits.
    fcntl(program.get(), F_SETFD, 0);
    words = {GUESSINGGAME_EMULATOR, "/proc/self/fd/" + std::to_string(program.get())};
#endif
    words.insert(words.end(), how.args.begin(), how.args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
#ifdef GUESSINGGAME_EMULATOR
    execv(GUESSINGGAME_EMULATOR, argv.data());
#else
    fexecve(program.get(), argv.data(), environ);
#endif
    _exit(127);
}

bool drop_rights_over_files() noexcept {
    return prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0 &&
           prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) == 0;
}

int wait_for(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the game did not end";
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status;
}

std::string read_from(int fd, const std::string& until) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!until.empty() && text.find(until) != std::string::npos) break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;  // closed; a pseudo-terminal says EIO
        text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
}

int send(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds step) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(step);
    return condition();
}

bool waits_in(pid_t pid, std::string_view where) {
    std::string wchan;
    std::ifstream("/proc/" + std::to_string(pid) + "/wchan") >> wchan;
    return wchan.find(where) != std::string::npos;
}

testing::AssertionResult ends_as(int status, std::optional<int> dies_of, int exit_code) {
    const bool as_said = dies_of ? WIFSIGNALED(status) && WTERMSIG(status) == *dies_of
                                 : WIFEXITED(status) && WEXITSTATUS(status) == exit_code;
    if (as_said) return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    if (WIFSIGNALED(status))
        failure << "the game died of signal " << WTERMSIG(status);
    else if (WIFEXITED(status))
        failure << "the game exited with " << WEXITSTATUS(status);
    else
        failure << "the game ended with wait status " << status;
    if (dies_of) return failure << ", not of signal " << *dies_of;
    return failure << ", not with " << exit_code;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::string without_profile_errors(const std::string& text) {
    static const std::regex profile_error("LLVM Profile Error: [^\n]*\n");
    return std::regex_replace(text, profile_error, "");
}

int first_draw() {
    std::srand(1);
    return std::rand() % 20 + 1;
}

std::string losing_guess() { return std::to_string(first_draw() == 7 ? 8 : 7); }

pty open_pty(int slave_flags) {
    pty p;
    p.master.reset(posix_openpt(O_RDWR | O_NOCTTY));
    if (!p.master.is_open() || grantpt(p.master.get()) != 0 || unlockpt(p.master.get()) != 0) return p;
    p.slave.reset(open(ptsname(p.master.get()), O_RDWR | slave_flags));
    return p;
}

void Process::SetUp() {
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    std::string dir_name =
        "guessinggame_" + std::to_string(getpid()) + "_" + test.test_suite_name() + "_" + test.name();
    // A parameterised test's names hold a '/': the folder takes them without it.
    std::replace(dir_name.begin(), dir_name.end(), '/', '_');
    dir_ = fs::temp_directory_path() / dir_name;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
}

void Process::TearDown() { fs::remove_all(dir_); }

pid_t Process::start(launch how) const {
    if (how.cwd.empty()) how.cwd = dir_;
    return guessinggame::start(how);
}

piped Process::start_piped(const fs::path& cwd) const {
    pipe_ends to_game = make_pipe();
    pipe_ends from_game = make_pipe();
    EXPECT_TRUE(to_game.read.is_open() && from_game.read.is_open()) << "pipe: " << std::strerror(errno);
    piped game;
    game.pid =
        start({.in = to_game.read.get(), .out = from_game.write.get(), .err = from_game.write.get(), .cwd = cwd});
    game.input = std::move(to_game.write);
    game.output = std::move(from_game.read);
    return game;
}

std::string Process::log_text(const fs::path& dir) const {
    std::ifstream in((dir.empty() ? dir_ : dir) / "guess.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

namespace {

// The tests write to games that may have ended by then: a write to one is EPIPE, not a SIGPIPE
// that ends the test, under ctest (which starts its tests with SIGPIPE's default action) as
// much as by hand.
class IgnoreBrokenPipes : public testing::Environment {
public:
    void SetUp() override { (void)std::signal(SIGPIPE, SIG_IGN); }
};
testing::Environment* const ignore_broken_pipes = testing::AddGlobalTestEnvironment(new IgnoreBrokenPipes);

}  // namespace

}  // namespace guessinggame
