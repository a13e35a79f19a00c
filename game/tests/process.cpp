// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/tests/process.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace guessinggame {

namespace {

// The environment `changes` makes of this process's: "NAME=value" sets NAME, "NAME" takes it out.
std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
    const auto name_of = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view name = name_of(*entry);
        if (std::none_of(changes.begin(), changes.end(), [&](const std::string& c) { return name_of(c) == name; }))
            env.emplace_back(*entry);
    }
    for (const std::string& c : changes)
        if (c.find('=') != std::string::npos) env.push_back(c);
    return env;
}

// The null-terminated array of pointers that exec takes, into words.
std::vector<char*> pointers_to(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    pointers.reserve(words.size() + 1);
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The descriptor that the child runs the program from: the first above the standard three.
constexpr int program_fd = 3;

}  // namespace

pid_t start(const launch& how) {
    // All that the child needs is made here, before the fork: the test may run threads, and the
    // child of a process with threads may only call what is async-signal-safe until it runs the
    // game. The program is opened here, so that the game needs no right to the folders above it
    // (the build tree or TMPDIR may be in a folder of mode 0700) once the setup takes rights away.
    descriptor program(open(GUESSINGGAME_EXE, O_RDONLY | O_CLOEXEC));
    if (program.is_open() && program.get() <= program_fd)
        program.reset(fcntl(program.get(), F_DUPFD_CLOEXEC, program_fd + 1));
#ifdef GUESSINGGAME_EMULATOR
    // A cross-built game runs under the emulator that runs this test, which opens the program
    // through the descriptor that it inherits.
    std::vector<std::string> words = {GUESSINGGAME_EMULATOR, "/proc/self/fd/" + std::to_string(program_fd)};
    const char* const runs = GUESSINGGAME_EMULATOR;
#else
    std::vector<std::string> words = {"guessinggame"};
#endif
    words.insert(words.end(), how.args.begin(), how.args.end());
    std::vector<std::string> env = environment_with(how.env);
    const std::vector<char*> argv = pointers_to(words);
    const std::vector<char*> envp = pointers_to(env);
    const char* const cwd = how.cwd.c_str();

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
    if (!program.is_open() || dup2(program.get(), program_fd) != program_fd) _exit(127);
    // The test's other ends of the pipes must not stay open in the game; nor must the program,
    // unless the emulator opens it.
    close_range(program_fd + 1, ~0U, 0);
#ifdef GUESSINGGAME_EMULATOR
    fcntl(program_fd, F_SETFD, 0);
#else
    fcntl(program_fd, F_SETFD, FD_CLOEXEC);
#endif
    for (int fd = 0; fd < 3; ++fd)
        if (fds[fd] < 0) close(fd);
    if (chdir(cwd) != 0) _exit(127);
    if (how.setup) how.setup();
#ifdef GUESSINGGAME_EMULATOR
    execve(runs, argv.data(), envp.data());
#else
    fexecve(program_fd, argv.data(), envp.data());
#endif
    _exit(127);
}

bool drop_rights_over_files() noexcept {
    // What root runs gets the bounding set's capabilities and those of the inheritable set (and
    // the ambient set, which holds none that the inheritable set lacks): the two go from both.
    if (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 ||
        prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) != 0)
        return false;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, sets) != 0) return false;
    // Both are below 32: the first word's.
    sets[0].inheritable &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
    if (syscall(SYS_capset, &header, sets) != 0) return false;
    // A system without ambient capabilities refuses to clear them: it has none to clear.
    return prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) == 0 || errno == EINVAL;
}

int wait_for(pid_t pid) {
    int status = 0;
    if (eventually([&] { return waitpid(pid, &status, WNOHANG) != 0; })) return status;
    ADD_FAILURE() << "the game did not end";
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return status;
}

std::string read_from(int fd, const std::string& until) {
    std::string text;
    (void)eventually([&] {
        if (!until.empty() && text.find(until) != std::string::npos) return true;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) return false;
        char buf[4096];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return true;  // closed; a pseudo-terminal says EIO
        text.append(buf, static_cast<std::size_t>(n));
        return !until.empty() && text.find(until) != std::string::npos;
    });
    return text;
}

int send(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        // A pipe may take only part: if 4 of 10 bytes go out, the next write starts at the fifth.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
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
    // Moving on by one character counts overlaps: "aa" occurs twice in "aaa".
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::string without_profile_errors(const std::string& text) {
    static const std::regex profile_error("LLVM Profile Error: [^\n]*\n");
    return std::regex_replace(text, profile_error, "");
}

int first_draw() {
    // "linux 4 7 ...": the platform's name, then its draws.
    std::ifstream draws(GUESSINGGAME_DRAWS);
    for (std::string line; std::getline(draws, line);) {
        std::istringstream words(line);
        std::string platform;
        int first = 0;
        if (words >> platform >> first && platform == "linux") return first;
    }
    ADD_FAILURE() << GUESSINGGAME_DRAWS << " holds no draws of linux";
    return 0;
}

std::string losing_guess() { return std::to_string(first_draw() == 7 ? 8 : 7); }

pty open_pty(int slave_flags) {
    pty p;
    p.master.reset(posix_openpt(O_RDWR | O_NOCTTY));
    // The slave side cannot be opened until unlockpt has succeeded.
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
    // Clears what a killed run with the same process id may have left.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
}

void Process::TearDown() { fs::remove_all(dir_); }

pid_t Process::start(launch how) const {
    if (how.cwd.empty()) how.cwd = dir_;
    // Qualified, since a plain start would find this member again.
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
    // A missing file reads as empty text, just like an empty log.
    std::ifstream in((dir.empty() ? dir_ : dir) / "guess.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

namespace {

// The tests write to games that may have ended by then: a write to one is EPIPE, not a SIGPIPE
// that ends the test, under ctest (which starts its tests with SIGPIPE's default action) as
// much as by hand.
class sigpipe_ignored : public testing::Environment {
public:
    void SetUp() override { (void)std::signal(SIGPIPE, SIG_IGN); }
};
testing::Environment* const ignore_broken_pipes = testing::AddGlobalTestEnvironment(new sigpipe_ignored);

}  // namespace

}  // namespace guessinggame
