#include "platform/system_printer.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "core/terminal.hpp"
#include "platform/signals.hpp"
#include "support/harness.hpp"

namespace korvelda::platform {
namespace {

using testing::TempDir;

std::string text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A printout of n bytes that holds every byte value.
std::string printout(std::size_t n) {
    std::string s(n, 0);
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 % 256);
    return s;
}

// Long enough that only the awaited event, never the limit, ends a wait on a slow machine.
constexpr PrinterLimits kPatient{60000, 60000};

// The program ignores these for its whole run; the printer relies on it.
class IgnoredSignals {
  public:
    IgnoredSignals() {
        pipe_ = ::signal(SIGPIPE, SIG_IGN);
        fsize_ = ::signal(SIGXFSZ, SIG_IGN);
    }
    ~IgnoredSignals() {
        ::signal(SIGPIPE, pipe_);
        ::signal(SIGXFSZ, fsize_);
    }

  private:
    sighandler_t pipe_, fsize_;
};

// Until `pid` is gone altogether (not a zombie either), for up to 10 s.
bool reaped(pid_t pid) {
    for (int i = 0; i < 1000; ++i) {
        if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The process id a command wrote with `echo $$ > FILE`, once it is there (up to 10 s).
pid_t pidFrom(const std::string& file) {
    for (int i = 0; i < 1000; ++i) {
        std::ifstream in(file);
        pid_t pid = 0;
        if (in >> pid && pid > 0) return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

TEST(SystemPrinter, PathsAreAppendedToNeverTruncated) {
    const std::string job = printout(300) + "\r\n\f";
    struct Case {
        const char* target;  // in the data directory; empty: the default
        const char* file;
    };
    for (const Case c : {Case{"", "LPT1.prn"}, Case{"prints.txt", "prints.txt"}}) {
        TempDir dir;
        dir.write(c.file, {'o', 'l', 'd'});
        SystemPrinter printer(*c.target ? dir.file(c.target) : "", dir.path(), kPatient);
        for (int i = 0; i < 2; ++i) {
            const PrintResult r = printer.print(job);
            ASSERT_TRUE(r.printed) << c.file << ": " << r.reason;
        }
        EXPECT_EQ(text(dir.read(c.file)), "old" + job + job) << c.file;
    }
}

TEST(SystemPrinter, ACommandGetsTheWholePrintoutOnItsInput) {
    TempDir dir;
    SystemPrinter printer("|cat > " + dir.file("out") + "; echo done >> " + dir.file("out"),
                          dir.path(), kPatient);
    // Larger than a pipe holds by default.
    const std::string job = printout(300 * 1024);
    const PrintResult r = printer.print(job);
    ASSERT_TRUE(r.printed) << r.reason;
    // The command ended within the grace, so all it wrote is there.
    EXPECT_EQ(text(dir.read("out")), job + "done\n");
}

TEST(SystemPrinter, TargetsThatCannotTakeThePrintoutSayWhy) {
    IgnoredSignals ignored;
    TempDir dir;
    dir.write("plain", {'x'});
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0700), 0);
    struct Case {
        std::string target;
        std::size_t size;
        const char* reason;
    };
    const Case cases[] = {
        {"|", 10, "no command"},
        {"|  ", 10, "no command"},
        {"|exit 3", 10, "command exited with status 3"},
        // Its early end breaks the pipe; the exit status is the better reason.
        {"|exit 3", 3 << 20, "command exited with status 3"},
        {"|kill -9 $$", 10, "command ended by a signal"},
        {"|" + dir.file("no-such-program"), 10, "command exited with status 127"},
        {"|true", 3 << 20, "Broken pipe"},
        {dir.file("plain") + "/under", 10, "Not a directory"},
        // Nobody reads this named pipe: refused at once, not waited for.
        {dir.file("fifo"), 10, "No such device or address"},
        {dir.file("folder"), 10, "Is a directory"},
    };
    for (const Case& c : cases) {
        SystemPrinter printer(c.target, dir.path(), kPatient);
        const PrintResult r = printer.print(printout(c.size));
        EXPECT_FALSE(r.printed) << c.target;
        EXPECT_EQ(r.reason, c.reason) << c.target;
    }
    EXPECT_FALSE(dir.exists("LPT1.prn"));
    EXPECT_EQ(text(dir.read("plain")), "x");
}

// A command still running after the grace has taken its job: print() returns, and the
// command is reaped whenever it ends, while the program does nothing but wait.
TEST(SystemPrinter, ACommandThatRunsOnHasItsJobAndIsReapedWhenItEnds) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("go").c_str(), 0600), 0);
    SystemPrinter printer("|cat > " + dir.file("out") + "; echo $$ > " + dir.file("pid") +
                              "; read line < " + dir.file("go"),
                          dir.path(), PrinterLimits{60000, 100});
    const PrintResult r = printer.print("job\r\n");
    ASSERT_TRUE(r.printed) << r.reason;
    const pid_t pid = pidFrom(dir.file("pid"));
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), 0);  // still running, blocked on "go"
    EXPECT_EQ(text(dir.read("out")), "job\r\n");

    const int go = ::open(dir.file("go").c_str(), O_WRONLY);
    ASSERT_GE(go, 0);
    ASSERT_EQ(::write(go, "\n", 1), 1);
    ::close(go);
    EXPECT_TRUE(reaped(pid)) << "the command was left a zombie";
}

// The command does not inherit what the program changed for itself: SIGPIPE and SIGXFSZ
// are at their defaults again and no signal is blocked.
TEST(SystemPrinter, ACommandStartsWithTheDefaultSignals) {
    IgnoredSignals ignored;
    TempDir dir;
    SystemPrinter printer(
        // grep reads its own mask, which the shell handed on at the exec: the shell's own
        // would be read while it may be blocking signals around a fork of its own.
        "|cat > /dev/null; exec grep -E '^Sig(Blk|Ign)' /proc/self/status > " + dir.file("out"),
        dir.path(), kPatient);
    ASSERT_TRUE(printer.print("x").printed);
    std::istringstream in(text(dir.read("out")));
    std::string name;
    unsigned long long blocked = ~0ull, ignoredMask = ~0ull;
    in >> name >> std::hex >> blocked >> name >> ignoredMask;
    EXPECT_EQ(blocked, 0u);
    EXPECT_EQ(ignoredMask & (1ull << (SIGPIPE - 1)), 0u);
    EXPECT_EQ(ignoredMask & (1ull << (SIGXFSZ - 1)), 0u);
}

// A reader that holds the named pipe (or a command) but never reads: once the pipe is full,
// the deadline without progress ends the print.
TEST(SystemPrinter, APrinterThatStopsTakingDataGivesUpAfterTheDeadline) {
    IgnoredSignals ignored;
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    const int reader = ::open(dir.file("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const PrinterLimits shortDeadline{200, 60000};
    {
        SystemPrinter printer(dir.file("fifo"), dir.path(), shortDeadline);
        const PrintResult r = printer.print(printout(4 << 20));
        EXPECT_FALSE(r.printed);
        EXPECT_EQ(r.reason, "stopped taking data");
    }
    ::close(reader);

    SystemPrinter command("|echo $$ > " + dir.file("pid") + "; exec sleep 60", dir.path(),
                          PrinterLimits{200, 100});
    const PrintResult r = command.print(printout(4 << 20));
    EXPECT_FALSE(r.printed);
    EXPECT_EQ(r.reason, "stopped taking data");
    const pid_t pid = pidFrom(dir.file("pid"));
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGKILL);
    EXPECT_TRUE(reaped(pid));
}

TEST(SystemPrinter, AReaderThatGoesAwayIsABrokenPipe) {
    IgnoredSignals ignored;
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Reads a little of the printout, then goes away. Opened for writing too, so that
        // the read waits for the printout instead of seeing an end at once.
        const int fd = ::open(fifo.c_str(), O_RDWR);
        (void)!::write(ready[1], "r", 1);
        char buf[100];
        (void)!::read(fd, buf, sizeof buf);
        ::_exit(0);
    }
    char b;
    ASSERT_EQ(::read(ready[0], &b, 1), 1);
    SystemPrinter printer(fifo, dir.path(), kPatient);
    const PrintResult r = printer.print(printout(4 << 20));
    EXPECT_FALSE(r.printed);
    EXPECT_EQ(r.reason, "Broken pipe");
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(SystemPrinter, AFileSizeLimitIsFileTooLarge) {
    IgnoredSignals ignored;
    TempDir dir;
    dir.write("LPT1.prn", std::vector<std::uint8_t>(900, 'o'));
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limited = old;
    limited.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    SystemPrinter printer("", dir.path(), kPatient);
    const PrintResult r = printer.print(printout(500));
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(r.printed);
    EXPECT_EQ(r.reason, "File too large");
}

// An ending signal ends each wait of the printer at once, whether it came before the wait
// or during it: TerminationRequest, with no deadline or grace used up.
TEST(SystemPrinter, AnEndingSignalEndsEveryWait) {
    IgnoredSignals ignored;
    installSignalHandlers();
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    const int reader = ::open(dir.file("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    struct Case {
        const char* wait;
        std::string target;
        std::size_t size;
        bool signalBefore;
    };
    const Case cases[] = {
        {"stalled write", dir.file("fifo"), 4 << 20, false},
        {"stalled write, signal already there", dir.file("fifo"), 4 << 20, true},
        {"grace of a running command",
         "|echo $$ > " + dir.file("pid") + "; cat > /dev/null; exec sleep 60", 10, false},
    };
    for (const Case& c : cases) {
        ::unlink(dir.file("pid").c_str());
        SystemPrinter printer(c.target, dir.path(), kPatient);
        timer_t timer{};
        sigevent event{};
        event.sigev_notify = SIGEV_SIGNAL;
        event.sigev_signo = SIGTERM;
        ASSERT_EQ(::timer_create(CLOCK_MONOTONIC, &event, &timer), 0);
        if (c.signalBefore) {
            ::raise(SIGTERM);
        } else {
            itimerspec in100ms{};
            in100ms.it_value.tv_nsec = 100 * 1000 * 1000;
            ASSERT_EQ(::timer_settime(timer, 0, &in100ms, nullptr), 0);
        }
        int ended = 0;
        try {
            printer.print(printout(c.size));
        } catch (const TerminationRequest& t) {
            ended = t.signal;
        }
        ::timer_delete(timer);
        EXPECT_EQ(ended, SIGTERM) << c.wait;
        EXPECT_EQ(takeTerminationSignal(), 0) << c.wait;
        if (c.target[0] == '|') {
            const pid_t pid = pidFrom(dir.file("pid"));
            ASSERT_GT(pid, 0);
            ::kill(pid, SIGKILL);
            EXPECT_TRUE(reaped(pid)) << c.wait;
        }
        // The next case starts with an empty pipe.
        char buf[65536];
        while (::read(reader, buf, sizeof buf) > 0) {
        }
    }
    ::close(reader);
}

}  // namespace
}  // namespace korvelda::platform
