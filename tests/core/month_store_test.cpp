#include "core/month_store.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/month_codec.hpp"
#include "support/harness.hpp"
#include "support/records.hpp"

namespace korvelda {
namespace {

using testing::record;
using testing::records;
using testing::TempDir;

constexpr MonthOfYear kJanuary85{1985, 1};

Month monthWith(int day, int slot, const std::string& text) {
    Month m;
    m.at(DayIndex::ofDayOfMonth(day), SlotIndex::ofNumber(slot)) = Appointment::of(text);
    return m;
}

TEST(MonthStore, AMissingFileIsAnEmptyMonthUnderItsBuiltName) {
    TempDir dir;
    const MonthStore store(dir.path());
    const LoadedMonth loaded = store.load({2026, 12});
    EXPECT_TRUE(loaded.month.empty());
    EXPECT_EQ(loaded.fileName, "Dec2026apt.dat");
    EXPECT_FALSE(loaded.fileStands);
    EXPECT_FALSE(loaded.stamp);
    EXPECT_FALSE(loaded.readError);
}

TEST(MonthStore, AFileOfAnotherLetterCaseIsReadAndSavedUnderItsOwnName) {
    TempDir dir;
    dir.write("JAN85APT.DAT", record(3, "from an old disk"));
    MonthStore store(dir.path());
    for (const LoadedMonth& loaded : {store.load(kJanuary85), store.load(kJanuary85, 0)}) {
        EXPECT_EQ(loaded.fileName, "JAN85APT.DAT");
        EXPECT_TRUE(loaded.fileStands);
        EXPECT_EQ(loaded.month, monthWith(1, 3, "from an old disk"));
        EXPECT_TRUE(loaded.stamp);
    }
    Month more = store.load(kJanuary85).month;
    more.at(DayIndex(0), SlotIndex(3)) = Appointment::of("added");
    ASSERT_TRUE(store.save("JAN85APT.DAT", more));
    EXPECT_EQ(testing::entriesOf(dir.path()), std::set<std::string>{"JAN85APT.DAT"});
    EXPECT_EQ(dir.read("JAN85APT.DAT"),
              records({record(3, "from an old disk"), record(4, "added")}));
}

TEST(MonthStore, WhatCannotBeReadIsAnEmptyMonthWithTheReason) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("Jan85apt.dat").c_str(), 0700), 0);
    const MonthStore store(dir.path());
    const LoadedMonth loaded = store.load(kJanuary85);
    EXPECT_TRUE(loaded.month.empty());
    EXPECT_TRUE(loaded.fileStands);
    ASSERT_TRUE(loaded.readError);
    EXPECT_EQ(loaded.readError->message, std::strerror(EISDIR));
    // It stays what was loaded until it changes: no change to show at every look.
    EXPECT_FALSE(store.changedOnDisk(loaded));
    ASSERT_EQ(::rmdir(dir.file("Jan85apt.dat").c_str()), 0);
    dir.write("Jan85apt.dat", record(1, "readable now"));
    EXPECT_TRUE(store.changedOnDisk(loaded));
    ASSERT_EQ(::unlink(dir.file("Jan85apt.dat").c_str()), 0);
    ASSERT_EQ(::mkdir(dir.file("Jan85apt.dat").c_str(), 0700), 0);
    // Nor is it saved over.
    const Result<FileStamp> saved = store.save(loaded.fileName, monthWith(1, 1, "x"));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message, std::strerror(EISDIR));
}

// A writer tells whether the file it loaded is still the one on disk: a save by anyone
// replaces it, and creating or removing it counts too; its own save gives the new stamp.
TEST(MonthStore, AChangeOnDiskSinceTheLoadShows) {
    TempDir dir;
    dir.write("Jan85apt.dat", record(1, "breakfast"));
    const MonthStore organiser(dir.path()), sync(dir.path());
    LoadedMonth loaded = organiser.load(kJanuary85);
    EXPECT_FALSE(organiser.changedOnDisk(loaded));

    // Another writer saves the very same bytes: still another file.
    ASSERT_TRUE(sync.save("Jan85apt.dat", sync.load(kJanuary85).month));
    EXPECT_TRUE(organiser.changedOnDisk(loaded));

    // After its own save the organiser's file is the one on disk again.
    const Result<FileStamp> saved = organiser.save(loaded.fileName, loaded.month);
    ASSERT_TRUE(saved);
    loaded.stamp = *saved;
    EXPECT_FALSE(organiser.changedOnDisk(loaded));

    ASSERT_EQ(::unlink(dir.file("Jan85apt.dat").c_str()), 0);
    EXPECT_TRUE(organiser.changedOnDisk(loaded));

    const LoadedMonth none = organiser.load({1985, 2});
    EXPECT_FALSE(organiser.changedOnDisk(none));
    dir.write("Feb85apt.dat", {});
    EXPECT_TRUE(organiser.changedOnDisk(none));
}

// What a writer under its lock does with the pieces: load, see the change, merge, save.
TEST(MonthStore, ASaveAfterAnotherWritersMergesSlotBySlot) {
    TempDir dir;
    dir.write("Jan85apt.dat", records({record(1, "breakfast"), record(2, "gym")}));
    const MonthStore store(dir.path());
    LoadedMonth loaded = store.load(kJanuary85);
    const Month base = loaded.month;
    loaded.month.at(DayIndex(0), SlotIndex(1)) = Appointment::of("swim");  // ours: 2 changed

    // Meanwhile an import adds slot 3 and changes slot 1.
    dir.write("Jan85apt.dat",
              records({record(1, "late breakfast"), record(2, "gym"), record(3, "imported")}));
    ASSERT_TRUE(store.changedOnDisk(loaded));
    const LoadedMonth disk = store.load(kJanuary85);
    ASSERT_TRUE(store.save(loaded.fileName, mergeMonths(base, loaded.month, disk.month)));
    EXPECT_EQ(dir.read("Jan85apt.dat"),
              records({record(1, "late breakfast"), record(2, "swim"), record(3, "imported")}));
}

TEST(MonthStore, TheIndexListsTheMonthsThatHaveFilesInCalendarOrder) {
    TempDir dir;
    for (const char* name : {"Dec2026apt.dat", "jan85APT.DAT", "Jan85apt.dat", "Feb1899apt.dat",
                             "notepad.dat", "Jan1985apt.dat", "Xyz85apt.dat", "Mar85apt.dat~"}) {
        dir.write(name, {});
    }
    const Result<std::vector<MonthOfYear>> months = MonthStore(dir.path()).months();
    ASSERT_TRUE(months);
    EXPECT_EQ(*months, (std::vector<MonthOfYear>{{1899, 2}, {1985, 1}, {2026, 12}}));

    const Result<std::vector<MonthOfYear>> none = MonthStore(dir.file("missing")).months();
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message, std::strerror(ENOENT));
}

}  // namespace
}  // namespace korvelda
