// Runs the built game as a process: at a pseudo-terminal, and killed in the middle of a game.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// A fresh folder for one test's guess.txt, removed afterwards.
class Process : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("guessinggame_test_" + std::to_string(getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Starts the game with its standard streams on the given descriptors.
    pid_t start(int in, int out, bool new_session) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (new_session) setsid();
            dup2(in, STDIN_FILENO);
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            if (chdir(dir_.c_str()) == 0) execl(GUESSINGGAME_EXE, "guessinggame", static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }

    // Reads fd until the text holds `until` (or, when empty, until the other end closes);
    // gives up after a few seconds, so that a stuck game fails the test instead of hanging it.
    static std::string read_from(int fd, const std::string& until = {}) {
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

    [[nodiscard]] std::string log_text() const {
        std::ifstream in(dir_ / "guess.txt", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
};

// The first winning number, as the never seeded generator gives it.
int first_draw() {
    std::srand(1);
    return std::rand() % 20 + 1;
}

TEST_F(Process, AtATerminalEveryRulesScreenStartsOnACleanConsole) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int slave = open(ptsname(master), O_RDWR);
    ASSERT_GE(slave, 0);

    const pid_t pid = start(slave, slave, true);
    close(slave);
    const std::string input = "\nGuest\n30\n500\n10\n21\n5\ny\n10\n5\nn\n";
    ASSERT_EQ(write(master, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    const std::string screen = read_from(master);
    close(master);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The terminal turns each line feed into a carriage return and a line feed.
    const std::string clear = "\x1b[H\x1b[2J";
    const std::string screen_top = clear + "\r\n\r\n" + std::string(80, '*') + "\r\n\t\tRULES OF THE GAME\r\n";
    std::size_t rules = 0;
    std::size_t cleared = 0;
    for (auto at = screen.find("RULES OF THE GAME"); at != std::string::npos;
         at = screen.find("RULES OF THE GAME", at + 1))
        ++rules;
    for (auto at = screen.find(screen_top); at != std::string::npos; at = screen.find(screen_top, at + 1)) ++cleared;
    EXPECT_EQ(rules, 2u) << screen;
    EXPECT_EQ(cleared, rules) << screen;
    // Nothing is cleared before the first round, and the farewell is not cleared away.
    EXPECT_GT(screen.find(clear), screen.find("Enter Deposit money"));
    EXPECT_LT(screen.rfind(clear), screen.find("ZORVA guessinggame wishes you good luck"));
}

TEST_F(Process, AGameKilledAtThePlayAgainPromptKeepsItsLog) {
    int to_game[2];
    int from_game[2];
    ASSERT_EQ(pipe(to_game), 0);
    ASSERT_EQ(pipe(from_game), 0);
    const pid_t pid = start(to_game[0], from_game[1], false);
    close(to_game[0]);
    close(from_game[1]);

    const int guess = first_draw() == 7 ? 8 : 7;  // a losing number
    const std::string input = "\nGuest\n30\n500\n100\n" + std::to_string(guess) + "\n";
    ASSERT_EQ(write(to_game[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    const std::string shown = read_from(from_game[0], "-->Do you want to play again (y/n)? ");
    ASSERT_NE(shown.find("-->Do you want to play again (y/n)? "), std::string::npos) << shown;

    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(to_game[1]);
    close(from_game[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(log_text(), "\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:100\nLOST RS.100\nAMOUNT: RS.400\n");
}

}  // namespace
