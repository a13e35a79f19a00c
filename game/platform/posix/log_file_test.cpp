// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/platform/log_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/platform/error.h"
#include "game/platform/log_lock.h"
#include "game/testing/eventually.h"
#include "game/testing/file_size_limit.h"
#include "game/testing/joining_thread.h"
#include "game/testing/proc_state.h"

namespace guessinggame {
namespace {

namespace fs = std::filesystem;

// A teller that writes what it is told into told, a line each: "why; consequence".
log_file::teller teller_into(std::string& told) {
    return [&told](std::error_code why, std::string_view consequence) {
        told += why.message() + "; " + std::string(consequence) + "\n";
    };
}

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class LogFile : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("log_file_test_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directory(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes the records through a stream, as the game's log does, and gives back what the
    // log told.
    static std::string write(const fs::path& path, const std::vector<std::string_view>& records) {
        std::string told;
        log_file file(path.string(), teller_into(told));
        std::ostream log(&file);
        for (const std::string_view r : records) log.write(r.data(), static_cast<std::streamsize>(r.size())).flush();
        return told;
    }

    fs::path dir_;
};

TEST_F(LogFile, AppendsWholeRecordsAndSaysNothing) {
    const fs::path p = dir_ / "guess.txt";
    std::ofstream(p) << "\nNAME:Ann\n";
    EXPECT_EQ(write(p, {"\nNAME:Bob\nAGE:30\n", "BETAMOUNT1:5\n"}), "");
    EXPECT_EQ(contents(p), "\nNAME:Ann\n\nNAME:Bob\nAGE:30\nBETAMOUNT1:5\n");
}

// A log that cannot be opened or written is told once, in one line that says why.
TEST_F(LogFile, TellsOnceWhyTheGameIsNotRecorded) {
    const std::string not_open = "; this game is not recorded\n";
    const struct {
        const char* name;
        std::function<fs::path(const fs::path&)> make;
        std::string told;  // why, and what it means for the game
    } cases[] = {
        {"a directory", [](const fs::path& d) { return d; }, "Is a directory" + not_open},
        {"a missing folder", [](const fs::path& d) { return d / "no" / "guess.txt"; },
         "No such file or directory" + not_open},
        {"a FIFO without a reader",
         [](const fs::path& d) {
             fs::path f = d / "fifo";
             mkfifo(f.c_str(), 0600);
             return f;
         },
         "No such device or address" + not_open},
    };
    for (const auto& c : cases) {
        const fs::path p = c.make(dir_);
        EXPECT_EQ(write(p, {"\nNAME:Bob\n", "AGE:30\n", "BETAMOUNT1:5\n"}), c.told) << c.name;
    }
}

TEST_F(LogFile, AReaderThatGoesAwayIsAFailedWrite) {
    const fs::path p = dir_ / "fifo";
    ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
    const int reader = open(p.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string told;
    log_file file(p.string(), teller_into(told));
    std::ostream log(&file);
    ASSERT_TRUE(file.is_open());
    log << "\nNAME:Bob\n" << std::flush;
    char got[32] = {};
    EXPECT_EQ(read(reader, got, sizeof got), 10);
    close(reader);
    // The test, like the game, ignores SIGPIPE: the failed write says EPIPE.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    log << "AGE:30\n" << std::flush;
    log.clear();
    log << "AMOUNT: RS.5\n" << std::flush;
    (void)std::signal(SIGPIPE, previous);
    EXPECT_TRUE(log.bad());
    EXPECT_EQ(told, "Broken pipe; the rest of this game is not recorded\n");
    EXPECT_EQ(file.error(), std::errc::broken_pipe);
}

// A record that fits only in part is taken out again: the file ends with whole records, and
// nothing is written after it, even where a later record would fit. So it is however little of
// the record fits, and when the record was the first of a fresh log.
TEST_F(LogFile, ARecordThatDoesNotFitIsTakenOutAgain) {
    const std::string ann = "\nNAME:Ann\n";                    // 10 bytes
    const std::string bob = "\nNAME:Bob\nAGE:30\n";            // 17
    const std::string bet = "AMOUNT: RS.500\nBETAMOUNT1:5\n";  // 28
    const struct {
        const char* what;
        std::optional<std::string> before;  // what the log held; none: there is no log yet
        rlim_t limit;
        std::vector<std::string_view> records;
        std::string after;
    } cases[] = {
        {"a record cut in its middle", ann, 40, {bob, bet, "X\n"}, ann + bob},
        {"a record cut after its first byte", ann, 11, {bob, "X\n"}, ann},
        {"a record that fits, then one cut after its first byte", ann, 28, {bob, bet}, ann + bob},
        {"a fresh log cut in its first record", std::nullopt, 5, {bob, "X\n"}, ""},
        {"an empty log cut in its first record", "", 5, {bob}, ""},
        {"a fresh log cut after the first byte of its first record", std::nullopt, 1, {bob}, ""},
    };
    for (const auto& c : cases) {
        const fs::path p = dir_ / "guess.txt";
        fs::remove(p);
        if (c.before) std::ofstream(p) << *c.before;
        std::string told;
        {
            const file_size_limit limit(c.limit);
            told = write(p, c.records);
        }
        EXPECT_EQ(contents(p), c.after) << c.what;
        EXPECT_EQ(told, "File too large; the rest of this game is not recorded\n") << c.what;
    }
}

// One record of many lines, far more than a pipe holds.
std::string long_record() {
    std::string r = "\nNAME:Bob\nAGE:30\n";
    for (int i = 1; r.size() < 300000; ++i) r += "BETAMOUNT" + std::to_string(i) + ":5\n";
    return r;
}

// The reading end of a FIFO log, opened before the game opens the log, as a FIFO opens only
// while it has a reader. Its reads wait for the writer, and end when the writer closes.
class fifo_reader {
public:
    explicit fifo_reader(const fs::path& p) {
        EXPECT_EQ(mkfifo(p.c_str(), 0600), 0);
        fd_ = open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK), 0);
    }
    ~fifo_reader() {
        if (fd_ >= 0) close(fd_);
    }
    fifo_reader(const fifo_reader&) = delete;
    fifo_reader& operator=(const fifo_reader&) = delete;
    fifo_reader(fifo_reader&&) = delete;
    fifo_reader& operator=(fifo_reader&&) = delete;

    // Waits until the pipe holds all it can, so that its writer waits too.
    void wait_until_full() const {
        EXPECT_TRUE(eventually([this] { return pipe_full(fd_); }));
    }
    [[nodiscard]] std::string read_all() const {
        std::string got;
        char buf[8192];
        for (ssize_t n = 0; (n = read(fd_, buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
        return got;
    }

private:
    int fd_ = -1;
};

volatile std::sig_atomic_t signalled = 0;
extern "C" void note_signal(int /*sig*/) { signalled = 1; }

// What a FIFO's reader got of one long record, which its reader starts to read only once the pipe
// is full; with cut_short, a signal then ends the waiting write early, with part of it written.
struct late_reading {
    std::string got;
    std::string told;
    bool good = false;
};
late_reading write_to_a_late_reader(const fs::path& p, const std::string& record, bool cut_short) {
    const fifo_reader reader(p);
    late_reading r;
    std::string told;
    std::optional<log_file> file;
    file.emplace(p.string(), teller_into(told));
    EXPECT_TRUE(file->is_open());
    const pthread_t writer = pthread_self();
    {
        joining_thread late([&] {
            reader.wait_until_full();
            if (cut_short) {
                EXPECT_EQ(pthread_kill(writer, SIGUSR1), 0);
            }
            r.got = reader.read_all();
        });
        {
            std::ostream log(&*file);
            log.write(record.data(), static_cast<std::streamsize>(record.size())).flush();
            r.good = log.good();
        }
        file.reset();  // the reader's end of input
    }
    r.told = told;
    return r;
}

// A FIFO log whose reader reads only after the pipe has filled gets every record: the game's
// writes wait for it.
TEST_F(LogFile, AFifoWhoseReaderComesLateGetsEveryRecord) {
    const std::string record = long_record();
    const late_reading r = write_to_a_late_reader(dir_ / "fifo", record, false);
    EXPECT_TRUE(r.good);
    EXPECT_EQ(r.got.size(), record.size());
    EXPECT_TRUE(r.got == record);
    EXPECT_EQ(r.told, "");
}

// A record that the system writes in two pieces, as a signal that ends a waiting write makes it,
// is still one whole record, in order, and counts as written.
TEST_F(LogFile, ARecordWrittenInTwoPiecesIsOneWholeRecord) {
    // Without SA_RESTART, as the game's own handlers: the write returns what it wrote so far.
    struct sigaction act {};
    act.sa_handler = note_signal;
    sigemptyset(&act.sa_mask);
    act.sa_flags = 0;
    struct sigaction old {};
    ASSERT_EQ(sigaction(SIGUSR1, &act, &old), 0);
    signalled = 0;
    const std::string record = long_record();
    const late_reading r = write_to_a_late_reader(dir_ / "fifo", record, true);
    sigaction(SIGUSR1, &old, nullptr);
    EXPECT_EQ(signalled, 1);
    EXPECT_TRUE(r.good);
    EXPECT_EQ(r.got.size(), record.size());
    EXPECT_TRUE(r.got == record);
    EXPECT_EQ(r.told, "");
}

// Locks (F_WRLCK) or probes (F_UNLCK after the probe: free) the lock's byte, through an open
// file description of the test's own.
struct flock byte_request(short type) {
    return {.l_type = type, .l_whence = SEEK_SET, .l_start = log_lock_start, .l_len = log_lock_length, .l_pid = 0};
}
bool byte_free(int fd) {
    struct flock probe = byte_request(F_WRLCK);
    return fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type == F_UNLCK;
}

// Each record gives the lock back once written: another game's record, and another record of
// the same game, takes it at once and says nothing.
TEST_F(LogFile, EachRecordGivesItsLockBack) {
    const fs::path p = dir_ / "guess.txt";
    std::string told_a;
    std::string told_b;
    log_file a(p.string(), teller_into(told_a));
    log_file b(p.string(), teller_into(told_b));
    std::ostream log_a(&a);
    std::ostream log_b(&b);
    const int probe = open(p.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    log_a << "\nNAME:Ann\n" << std::flush;
    EXPECT_TRUE(byte_free(probe));
    log_b << "\nNAME:Bob\n" << std::flush;
    EXPECT_TRUE(byte_free(probe));
    log_a << "AGE:30\n" << std::flush;
    EXPECT_TRUE(byte_free(probe));
    close(probe);
    EXPECT_EQ(contents(p), "\nNAME:Ann\n\nNAME:Bob\nAGE:30\n");
    EXPECT_EQ(told_a + told_b, "");
}

// A lock taken says nothing of errno, which may hold what an earlier call left there, even the
// EINVAL of a system without open-file-description locks: the record is written under the open
// file description's lock all the same, and gives it back.
TEST_F(LogFile, AStaleErrnoChangesNothingOfTheLock) {
    const fs::path p = dir_ / "guess.txt";
    std::string told;
    log_file file(p.string(), teller_into(told));
    std::ostream log(&file);
    const int probe = open(p.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    for (const std::string_view record : {"\nNAME:Bob\n", "AGE:30\n"}) {
        errno = EINVAL;
        log << record << std::flush;
        EXPECT_TRUE(byte_free(probe)) << record;
    }
    close(probe);
    EXPECT_EQ(contents(p), "\nNAME:Bob\nAGE:30\n");
    EXPECT_EQ(told, "");
}

// A lock that another program keeps is waited for once: it is told once, and the rest of the
// game, that record with it, is written without it.
TEST_F(LogFile, ALockHeldElsewhereIsToldOnceAndEveryRecordIsWritten) {
    const fs::path p = dir_ / "guess.txt";
    const int holder = open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(holder, 0);
    struct flock lock = byte_request(F_WRLCK);
    ASSERT_EQ(fcntl(holder, F_OFD_SETLK, &lock), 0);
    EXPECT_EQ(write(p, {"\nNAME:Bob\n", "AGE:30\n", "BETAMOUNT1:5\n"}),
              "another program holds its lock; the rest of this game is written without it\n");
    close(holder);
    EXPECT_EQ(contents(p), "\nNAME:Bob\nAGE:30\nBETAMOUNT1:5\n");
}

// A new log may be read by everyone and written by its owner, as the umask leaves it.
TEST_F(LogFile, ANewLogHasTheModeTheUmaskLeaves) {
    const fs::path p = dir_ / "guess.txt";
    const mode_t old = umask(022);
    EXPECT_EQ(write(p, {"\nNAME:Bob\n"}), "");
    umask(old);
    struct stat st {};
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644U);
}

// Opened without waiting for a FIFO's reader, the log then waits as any file does, even as
// descriptor 0.
TEST_F(LogFile, TheLogWaitsForItsReaderWhateverItsDescriptor) {
    const fs::path p = dir_ / "guess.txt";
    const int saved = fcntl(0, F_DUPFD_CLOEXEC, 3);
    close(0);
    {
        std::string told;
        const log_file file(p.string(), teller_into(told));
        EXPECT_TRUE(file.is_open());
        const int flags = fcntl(0, F_GETFL);
        EXPECT_NE(flags, -1);
        EXPECT_EQ(flags & O_NONBLOCK, 0);
    }
    if (saved >= 0) {
        dup2(saved, 0);
        close(saved);
    }
}

// How many descriptors this process has open.
std::size_t open_descriptors() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// overflow without a character (end of file) is no record: nothing reaches the file, and the
// log goes on.
TEST_F(LogFile, AnOverflowWithoutACharacterWritesNothing) {
    struct exposed : log_file {
        using log_file::log_file;
        using log_file::overflow;
    };
    using traits = std::streambuf::traits_type;
    const fs::path p = dir_ / "guess.txt";
    std::string told;
    exposed file(p.string(), teller_into(told));
    EXPECT_FALSE(traits::eq_int_type(file.overflow(traits::eof()), traits::eof()));
    std::ostream(&file) << "x" << std::flush;
    EXPECT_EQ(contents(p), "x");
    EXPECT_EQ(told, "");
}

// How a record may be handed over: by write, or a character at a time by put.
const struct {
    const char* what;
    void (*write)(std::ostream& log);
    std::string written;
} ways_to_write[] = {
    {"a record of lines", [](std::ostream& log) { log << "\nNAME:Bob\n"
                                                      << std::flush; }, "\nNAME:Bob\n"},
    {"a record of one byte", [](std::ostream& log) { log.write("x", 1).flush(); }, "x"},
    {"a character put", [](std::ostream& log) { log.put('x') << 'y' << std::flush; }, "xy"},
};

// A record that is written, by put as by write, is in the file, and the stream stays good.
TEST_F(LogFile, AStreamIsGoodWhileItsRecordsAreWritten) {
    for (const auto& w : ways_to_write) {
        const fs::path p = dir_ / "guess.txt";
        fs::remove(p);
        std::string told;
        log_file file(p.string(), teller_into(told));
        std::ostream log(&file);
        w.write(log);
        EXPECT_TRUE(log.good()) << w.what;
        EXPECT_EQ(contents(p), w.written) << w.what;
        EXPECT_EQ(told, "") << w.what;
    }
}

// A record that fails, however the stream hands it over, leaves the stream failed, and the file
// closed at once, and is told once. (A log on /dev/full takes the lock of /dev/full, as every
// test that logs there does: CTest runs those one at a time, by their names.)
TEST_F(LogFile, OnAFullDeviceTheStreamFailsAndTheFileIsClosedAtOnce) {
    for (const auto& w : ways_to_write) {
        const std::size_t before = open_descriptors();
        std::string told;
        log_file file("/dev/full", teller_into(told));
        std::ostream log(&file);
        w.write(log);
        log.clear();
        log << "AGE:30\n" << std::flush;
        EXPECT_FALSE(log.good()) << w.what;
        EXPECT_EQ(open_descriptors(), before) << w.what << ": the failed log is still open";
        EXPECT_EQ(told, "No space left on device; the rest of this game is not recorded\n") << w.what;
        EXPECT_EQ(file.error(), std::errc::no_space_on_device) << w.what;
    }
}

}  // namespace
}  // namespace guessinggame
