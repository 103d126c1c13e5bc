#include "platform/instance_lock.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "support/harness.hpp"
#include "support/holding_child.hpp"
#include "support/other_writer.hpp"

namespace korvelda::platform {
namespace {

using Status = InstanceLock::Status;
constexpr InstanceLock::Role kOrganiser = InstanceLock::Role::Organiser;
using testing::entriesOf;

TEST(InstanceLock, OneHolderPerDirectoryAndNothingLeftInIt) {
    testing::TempDir dir;
    dir.write("notepad.dat", {'x'});
    auto first = std::make_unique<InstanceLock>();
    ASSERT_EQ(first->acquire(dir.path(), kOrganiser).status, Status::Held);
    EXPECT_TRUE(first->held());
    EXPECT_EQ(entriesOf(dir.path()), std::set<std::string>{"notepad.dat"});

    // Another path of the same directory (a symbolic link to it) names the same lock.
    testing::TempDir other;
    ASSERT_EQ(::symlink(dir.path().c_str(), other.file("link").c_str()), 0);
    InstanceLock second;
    EXPECT_EQ(second.acquire(other.file("link"), kOrganiser).status, Status::Busy);
    EXPECT_FALSE(second.held());

    first->release();
    EXPECT_FALSE(first->held());
    InstanceLock third;
    EXPECT_EQ(third.acquire(dir.path(), kOrganiser).status, Status::Held);
    first.reset();  // a released lock's destructor gives nothing up twice
    EXPECT_EQ(InstanceLock().acquire(dir.path(), kOrganiser).status, Status::Busy);
}

// The roles do not exclude each other, and each directory has its own lock.
TEST(InstanceLock, EachRoleAndEachDirectoryHasALockOfItsOwn) {
    testing::TempDir dir, elsewhere;
    InstanceLock organiser, reminder, secondReminder, sync, secondSync, elsewhereOrganiser;
    ASSERT_EQ(organiser.acquire(dir.path(), kOrganiser).status, Status::Held);
    EXPECT_EQ(reminder.acquire(dir.path(), InstanceLock::Role::Reminder).status, Status::Held);
    EXPECT_EQ(secondReminder.acquire(dir.path(), InstanceLock::Role::Reminder).status,
              Status::Busy);
    EXPECT_EQ(sync.acquire(dir.path(), InstanceLock::Role::Sync).status, Status::Held);
    EXPECT_EQ(secondSync.acquire(dir.path(), InstanceLock::Role::Sync).status, Status::Busy);
    EXPECT_EQ(elsewhereOrganiser.acquire(elsewhere.path(), kOrganiser).status, Status::Held);
    EXPECT_TRUE(entriesOf(dir.path()).empty());
}

// A holder killed with SIGKILL never blocks the next one.
TEST(InstanceLock, AKilledHolderLeavesTheDirectoryFree) {
    testing::TempDir dir;
    testing::HoldingChild holder([&] {
        auto* lock = new InstanceLock;  // held until the child is killed
        return lock->acquire(dir.path(), kOrganiser).status == Status::Held;
    });
    ASSERT_TRUE(holder.held());
    EXPECT_EQ(InstanceLock().acquire(dir.path(), kOrganiser).status, Status::Busy);
    holder.kill();
    EXPECT_EQ(InstanceLock().acquire(dir.path(), kOrganiser).status, Status::Held);
}

TEST(InstanceLock, ADirectoryThatCannotBeOpenedCannotBeLockedAndSaysWhy) {
    testing::TempDir dir;
    dir.write("plain", {'x'});
    struct Case {
        std::string path;
        int error;
    } cases[] = {{dir.file("plain"), ENOTDIR}, {dir.file("missing"), ENOENT}};
    for (const Case& c : cases) {
        InstanceLock lock;
        const InstanceLock::Result r = lock.acquire(c.path, kOrganiser);
        EXPECT_EQ(r.status, Status::CannotLock) << c.path;
        EXPECT_EQ(r.error, c.error) << c.path;
        EXPECT_FALSE(lock.held());
    }
}

// The lock file an earlier version left: it never blocks and is gone once the directory is
// locked, whatever its mode, where the program can open it; one it cannot open (mode 0000
// for anyone but root) stays without blocking. Only one that an earlier version still
// holds keeps the directory busy.
TEST(InstanceLock, AStaleLockFileOfAnEarlierVersionIsRemoved) {
    for (mode_t mode : {0644, 0444, 0000}) {
        testing::TempDir dir;
        dir.write(InstanceLock::kOldFileName, {});
        ASSERT_EQ(::chmod(dir.file(InstanceLock::kOldFileName).c_str(), mode), 0);
        const bool openable = ::geteuid() == 0 || (mode & S_IRUSR) != 0;
        InstanceLock lock;
        EXPECT_EQ(lock.acquire(dir.path(), kOrganiser).status, Status::Held) << mode;
        EXPECT_EQ(entriesOf(dir.path()).empty(), openable) << mode;
    }
}

TEST(InstanceLock, ALockFileThatAnEarlierVersionStillHoldsMakesTheDirectoryBusy) {
    testing::TempDir dir;
    const std::string old = dir.file(InstanceLock::kOldFileName);
    const int running = ::open(old.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(running, 0);
    ASSERT_EQ(::flock(running, LOCK_EX | LOCK_NB), 0);

    InstanceLock lock;
    EXPECT_EQ(lock.acquire(dir.path(), kOrganiser).status, Status::Busy);
    EXPECT_TRUE(dir.exists(InstanceLock::kOldFileName));
    // Refused without keeping the directory: the earlier version's end frees it.
    ::close(running);
    EXPECT_EQ(lock.acquire(dir.path(), kOrganiser).status, Status::Held);
    EXPECT_FALSE(dir.exists(InstanceLock::kOldFileName));
}

// The version before this one held an exclusive flock of the directory for its whole run;
// this version's writers hold it for a save only. A hold that outlasts the wait is an earlier
// version's: the organiser is refused, a reminder is not; one that ends within it is a save.
TEST(InstanceLock, ADirectoryFlockedForLongerThanASaveIsAnEarlierVersionsAtWork) {
    testing::TempDir dir;
    std::optional<testing::OtherWriter> earlier;
    earlier.emplace(dir.path());
    InstanceLock organiser(std::chrono::milliseconds(100));
    EXPECT_EQ(organiser.acquire(dir.path(), kOrganiser).status, Status::Busy);
    EXPECT_EQ(InstanceLock(std::chrono::milliseconds(100))
                  .acquire(dir.path(), InstanceLock::Role::Reminder)
                  .status,
              Status::Held);

    std::thread saveEnds([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        earlier.reset();
    });
    InstanceLock patient(std::chrono::milliseconds(5000));
    EXPECT_EQ(patient.acquire(dir.path(), kOrganiser).status, Status::Held);
    saveEnds.join();
}

TEST(InstanceLock, OtherThingsOfTheOldNameAreLeftAloneAndDoNotBlock) {
    testing::TempDir dir;
    const std::string old = dir.file(InstanceLock::kOldFileName);
    for (int kind = 0; kind < 3; ++kind) {
        const int made = kind == 0   ? ::mkfifo(old.c_str(), 0644)  // opening it would block
                         : kind == 1 ? ::symlink(dir.file("target").c_str(), old.c_str())
                                     : ::mkdir(old.c_str(), 0755);
        ASSERT_EQ(made, 0) << kind;
        InstanceLock lock;
        EXPECT_EQ(lock.acquire(dir.path(), kOrganiser).status, Status::Held) << kind;
        struct stat st {};
        EXPECT_EQ(::lstat(old.c_str(), &st), 0) << kind;
        EXPECT_FALSE(dir.exists("target"));
        if (kind == 2) {
            ::rmdir(old.c_str());
        } else {
            ::unlink(old.c_str());
        }
    }
}

// Children let go together all try at once and report, each holding on until every one has
// tried: in every round exactly one holds the directory.
TEST(InstanceLock, RacingAcquisitionsFromManyProcessesGiveExactlyOneHolder) {
    testing::TempDir dir;
    constexpr int kChildren = 8;
    for (int round = 0; round < 25; ++round) {
        int go[2], tried[2], done[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(tried), 0);
        ASSERT_EQ(::pipe(done), 0);
        pid_t pids[kChildren];
        for (pid_t& pid : pids) {
            pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(go[1]);
                ::close(tried[0]);
                ::close(done[1]);
                char b;
                (void)!::read(go[0], &b, 1);  // the start: go's writer closes
                InstanceLock lock;
                const Status s = lock.acquire(dir.path(), kOrganiser).status;
                const char answer = s == Status::Held ? 'H' : s == Status::Busy ? 'B' : '?';
                (void)!::write(tried[1], &answer, 1);
                (void)!::read(done[0], &b, 1);  // held until the parent has every answer
                ::_exit(0);
            }
        }
        ::close(go[0]);
        ::close(tried[1]);
        ::close(done[0]);
        ::close(go[1]);
        std::string answers;
        char buf[kChildren];
        ssize_t got;
        while (answers.size() < kChildren && (got = ::read(tried[0], buf, sizeof buf)) > 0) {
            answers.append(buf, static_cast<std::size_t>(got));
        }
        ::close(done[1]);
        ::close(tried[0]);
        for (pid_t pid : pids) ::waitpid(pid, nullptr, 0);
        std::sort(answers.begin(), answers.end());
        ASSERT_EQ(answers, std::string(kChildren - 1, 'B') + "H") << round;
    }
    EXPECT_TRUE(entriesOf(dir.path()).empty());
}

// Children taking and giving up the lock over and over: no two ever hold it at once (a
// shared count of holders never passes 1).
TEST(InstanceLock, HoldersComingAndGoingNeverOverlap) {
    testing::TempDir dir;
    struct Shared {
        std::atomic<int> holders;
        std::atomic<int> overlaps;
        std::atomic<int> holds;
    };
    void* memory =
        ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    Shared* shared = new (memory) Shared{{0}, {0}, {0}};
    constexpr int kChildren = 6;
    pid_t pids[kChildren];
    for (pid_t& pid : pids) {
        pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0; i < 300; ++i) {
                InstanceLock lock;
                if (lock.acquire(dir.path(), kOrganiser).status != Status::Held) continue;
                shared->holds.fetch_add(1);
                if (shared->holders.fetch_add(1) != 0) shared->overlaps.fetch_add(1);
                for (int y = 0; y < 20; ++y) ::sched_yield();  // held a little while
                shared->holders.fetch_sub(1);
            }
            ::_exit(0);
        }
    }
    for (pid_t pid : pids) ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(shared->overlaps.load(), 0);
    EXPECT_GT(shared->holds.load(), 0);  // the first try of all finds the directory free
    ::munmap(memory, sizeof(Shared));
    EXPECT_TRUE(entriesOf(dir.path()).empty());
}

// A command started by the program (a print job, an alarm command) outlives it at times: it
// must not keep the directory locked.
TEST(InstanceLock, ACommandStartedWhileHeldDoesNotHoldTheDirectory) {
    testing::TempDir dir;
    InstanceLock lock;
    ASSERT_EQ(lock.acquire(dir.path(), kOrganiser).status, Status::Held);
    int input[2], execed[2];
    ASSERT_EQ(::pipe(input), 0);
    ASSERT_EQ(::pipe2(execed, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(input[0], STDIN_FILENO);
        ::close(input[1]);
        ::execl("/bin/sh", "sh", "-c", "read line", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(execed[1]);
    char b;
    ASSERT_EQ(::read(execed[0], &b, 1), 0);  // end of file: the exec has closed its end
    ::close(execed[0]);
    lock.release();
    InstanceLock next;
    EXPECT_EQ(next.acquire(dir.path(), kOrganiser).status, Status::Held);
    ::close(input[1]);  // the command reads end of file and ends
    ::waitpid(child, nullptr, 0);
}

}  // namespace
}  // namespace korvelda::platform
