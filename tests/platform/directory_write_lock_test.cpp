#include "platform/directory_write_lock.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/harness.hpp"
#include "support/holding_child.hpp"
#include "support/other_writer.hpp"

namespace korvelda::platform {
namespace {

using std::chrono::milliseconds;
using testing::entriesOf;
using testing::OtherWriter;

// How long fn takes.
template <typename Fn>
milliseconds timed(Fn fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
}

TEST(DirectoryWriteLock, OneWriterAtATimeEvenInOneProcessAndNothingLeftBehind) {
    testing::TempDir dir;
    DirectoryWriteLock first(dir.path()), second(dir.path(), milliseconds(50));
    ASSERT_EQ(first.acquire(), std::nullopt);
    EXPECT_EQ(first.acquire(), std::nullopt);  // held already: not taken twice
    std::optional<Error> refused;
    const milliseconds waited = timed([&] { refused = second.acquire(); });
    EXPECT_EQ(refused, Error{"another program is writing"});
    EXPECT_GE(waited, milliseconds(50));  // it waited its bound, and no longer
    EXPECT_LT(waited, milliseconds(1000));
    first.release();
    EXPECT_EQ(second.acquire(), std::nullopt);
    EXPECT_TRUE(entriesOf(dir.path()).empty());
}

// A writer that holds the lock for a moment makes the next one wait until it is done, not
// fail.
TEST(DirectoryWriteLock, AWaitEndsAsSoonAsTheOtherWriterIsDone) {
    testing::TempDir dir;
    OtherWriter other(dir.path());
    std::thread finishes([&] {
        std::this_thread::sleep_for(milliseconds(150));
        other.done();
    });
    DirectoryWriteLock lock(dir.path(), milliseconds(5000));
    std::optional<Error> refused;
    const milliseconds waited = timed([&] { refused = lock.acquire(); });
    finishes.join();
    EXPECT_EQ(refused, std::nullopt) << refused->message;
    EXPECT_GE(waited, milliseconds(140));
    EXPECT_LT(waited, milliseconds(2000));
}

// A writer killed while it holds the lock never blocks the next one.
TEST(DirectoryWriteLock, AKilledWriterNeverBlocks) {
    testing::TempDir dir;
    testing::HoldingChild writer([&] {
        auto* lock = new DirectoryWriteLock(dir.path());  // held until the child is killed
        return !lock->acquire();
    });
    ASSERT_TRUE(writer.held());
    DirectoryWriteLock lock(dir.path(), milliseconds(0));
    EXPECT_NE(lock.acquire(), std::nullopt);
    writer.kill();
    EXPECT_EQ(lock.acquire(), std::nullopt);
}

TEST(DirectoryWriteLock, ADirectoryThatCannotBeOpenedSaysWhy) {
    testing::TempDir dir;
    DirectoryWriteLock lock(dir.file("missing"));
    EXPECT_EQ(lock.acquire(), Error{"cannot lock the directory: No such file or directory"});
}

// The hold gives the lock up at its end; a null lock (no other writers) counts as held.
TEST(DirectoryWriteLock, AHoldKeepsTheLockForItsScope) {
    testing::TempDir dir;
    DirectoryWriteLock lock(dir.path()), other(dir.path(), milliseconds(0));
    {
        const WriteLockHold hold(lock);
        EXPECT_TRUE(hold.held());
        EXPECT_NE(other.acquire(), std::nullopt);
        const WriteLockHold refused(other);
        EXPECT_FALSE(refused.held());
        EXPECT_EQ(refused.reason(), "another program is writing");
    }
    EXPECT_EQ(other.acquire(), std::nullopt);
    EXPECT_TRUE(WriteLockHold(nullptr).held());
}

}  // namespace
}  // namespace korvelda::platform
