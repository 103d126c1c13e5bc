#include "core/month_update.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>

#include "platform/directory_write_lock.hpp"
#include "support/harness.hpp"
#include "support/other_writer.hpp"
#include "support/records.hpp"

namespace korvelda {
namespace {

using testing::record;
using testing::recordIndex;
using testing::records;

ino_t inodeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

struct UpdateMonth : ::testing::Test {
    testing::TempDir dir;
    MonthStore store{dir.path()};
    platform::DirectoryWriteLock lock{dir.path(), std::chrono::milliseconds(100)};
    static constexpr MonthOfYear kJanuary{1985, 1};

    // Puts text in day 1's slot when it is empty.
    static std::function<void(Month&)> fillSlot(int slot, const char* text) {
        return [=](Month& m) {
            auto& a = m.at(DayIndex(0), SlotIndex(slot - 1));
            if (!a) a = Appointment::of(text);
        };
    }
};

// The merge works on the file as it stands when the lock is held, not on what the caller
// read before: what another program saved in between stays. A missing file is created under
// the organiser's name.
TEST_F(UpdateMonth, TheMergeChangesTheFileAsItStandsNowAndItIsWritten) {
    const Result<MonthUpdate> created = updateMonth(store, &lock, kJanuary, fillSlot(1, "First"));
    ASSERT_TRUE(created) << created.error().message;
    EXPECT_TRUE(created->written);
    dir.write("Jan85apt.dat", records({record(recordIndex(1, 1), "First"),
                                       record(recordIndex(2, 4), "Saved elsewhere")}));

    const Result<MonthUpdate> done = updateMonth(store, &lock, kJanuary, fillSlot(3, "Third"));
    ASSERT_TRUE(done) << done.error().message;
    EXPECT_TRUE(done->written);
    EXPECT_EQ(dir.read("Jan85apt.dat"),
              records({record(recordIndex(1, 1), "First"), record(recordIndex(1, 3), "Third"),
                       record(recordIndex(2, 4), "Saved elsewhere")}));
    EXPECT_EQ(done->month.stamp, store.stampOf("Jan85apt.dat"));
    EXPECT_EQ(testing::entriesOf(dir.path()), std::set<std::string>{"Jan85apt.dat"});
}

TEST_F(UpdateMonth, AMergeThatChangesNothingWritesNothing) {
    dir.write("JAN85APT.DAT", record(recordIndex(1, 1), "Kept"));
    const ino_t before = inodeOf(dir.file("JAN85APT.DAT"));
    const Result<MonthUpdate> done = updateMonth(store, &lock, kJanuary, fillSlot(1, "Other"));
    ASSERT_TRUE(done) << done.error().message;
    EXPECT_FALSE(done->written);
    EXPECT_EQ(done->month.fileName, "JAN85APT.DAT");
    EXPECT_EQ(inodeOf(dir.file("JAN85APT.DAT")), before);
    EXPECT_EQ(dir.read("JAN85APT.DAT"), record(recordIndex(1, 1), "Kept"));
}

// Refused before the merge runs: the file as it was, the merge never called.
TEST_F(UpdateMonth, AFileThatCannotBeReadOrALockThatIsNotHadWritesNothing) {
    bool merged = false;
    const auto merge = [&](Month&) { merged = true; };
    ASSERT_EQ(::mkdir(dir.file("Jan85apt.dat").c_str(), 0755), 0);
    const Result<MonthUpdate> unreadable = updateMonth(store, &lock, kJanuary, merge);
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error().message, "cannot read it: Is a directory");

    dir.write("Feb85apt.dat", record(1, "As it was"));
    {
        testing::OtherWriter other(dir.path());
        const Result<MonthUpdate> busy = updateMonth(store, &lock, {1985, 2}, merge);
        ASSERT_FALSE(busy);
        EXPECT_EQ(busy.error().message, "another program is writing");
    }
    EXPECT_FALSE(merged);
    EXPECT_EQ(dir.read("Feb85apt.dat"), record(1, "As it was"));
}

// Writers in several processes, each adding its own appointments to one month over and over
// at the same time: under the lock every read-merge-write sees the others' slots, so none is
// lost.
TEST_F(UpdateMonth, RacingWritersLoseNoSlot) {
    constexpr int kWriters = 6, kEach = 8;
    pid_t pids[kWriters];
    for (int w = 0; w < kWriters; ++w) {
        pids[w] = ::fork();
        ASSERT_GE(pids[w], 0);
        if (pids[w] == 0) {
            platform::DirectoryWriteLock mine(dir.path(), std::chrono::seconds(20));
            int failures = 0;
            for (int i = 0; i < kEach; ++i) {
                const int slot = w * kEach + i;  // 0..47: days 1 and 2 and some of 3
                const auto done = updateMonth(store, &mine, kJanuary, [&](Month& m) {
                    m.at(DayIndex(slot / kSlotsPerDay), SlotIndex(slot % kSlotsPerDay)) =
                        Appointment::of("writer " + std::to_string(w));
                });
                if (!done) ++failures;
            }
            ::_exit(failures);
        }
    }
    for (pid_t pid : pids) {
        int status = -1;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const LoadedMonth month = store.load(kJanuary);
    int found = 0;
    for (int slot = 0; slot < kWriters * kEach; ++slot) {
        const auto& a =
            month.month.at(DayIndex(slot / kSlotsPerDay), SlotIndex(slot % kSlotsPerDay));
        EXPECT_EQ(a, Appointment::of("writer " + std::to_string(slot / kEach))) << slot;
        found += a ? 1 : 0;
    }
    EXPECT_EQ(found, kWriters * kEach);
    EXPECT_EQ(testing::entriesOf(dir.path()), std::set<std::string>{"Jan85apt.dat"});
}

}  // namespace
}  // namespace korvelda
