/*
 * Checks the month file format and the way months are loaded from and saved to the data directory.
 * The MonthFile tests run decodeMonthFile and encodeMonthFile on byte vectors and compare the
 * result with an index-to-text map, from which canonicalFile builds the expected bytes. The
 * MonthOnDisk tests select a month in a Harness's calendar, call loadMonth, edit the table, and
 * call leaveMonth, which saves a month marked as changed and returns an Error if it cannot. Those
 * steps share the calendar's view, its table and the changed mark, so their order matters.
 */
#include "calendar/month_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>

#include "core/month_codec.hpp"
#include "support/harness.hpp"
#include "support/other_writer.hpp"
#include "support/records.hpp"
#include "support/screen_text.hpp"
#include "support/stand_ins.hpp"

namespace korvelda {
using namespace korvelda::calendar;
namespace {

using testing::Harness;
using testing::padded;
using testing::record;
using testing::records;
using testing::textOf;
using Bytes = std::vector<std::uint8_t>;

// index -> the 32 text bytes the slot must hold.
using Expected = std::map<int, std::string>;

// The month holds exactly `expected` (every other slot empty). Record index i is day
// (i - 1) / 22 + 1, slot (i - 1) % 22 + 1.
void expectMonthHolds(const Month& month, const Expected& expected, const std::string& what) {
    // 682 is 31 days of 22 slots. Index 30, for example, gives day index 29 / 22 = 1 and slot
    // index 29 % 22 = 7, which is day 2, slot 8.
    for (int i = 1; i <= 682; ++i) {
        const std::optional<Appointment>& a =
            month.at(DayIndex((i - 1) / 22), SlotIndex((i - 1) % 22));
        auto it = expected.find(i);
        if (it == expected.end()) {
            // A failed ASSERT leaves this helper but not the test that called it, so the message
            // names the case and the index.
            ASSERT_FALSE(a.has_value()) << what << " index " << i;
        } else {
            ASSERT_TRUE(a.has_value()) << what << " index " << i;
            ASSERT_EQ(textOf(*a), it->second) << what << " index " << i;
        }
    }
}

// The file that saving `expected` gives: its records in increasing index order.
Bytes canonicalFile(const Expected& expected) {
    Bytes file;
    // std::map iterates in increasing key order, which is the order in which a month is saved,
    // whatever the order of the map's initializer.
    for (const auto& [index, text] : expected) {
        const Bytes r = record(static_cast<unsigned>(index), text);
        file.insert(file.end(), r.begin(), r.end());
    }
    return file;
}

Bytes cut(Bytes bytes, std::size_t size) {
    // Meant for shortening; a size beyond the current one would add zero bytes.
    bytes.resize(size);
    return bytes;
}

TEST(MonthFile, RecordsLoadAndSaveBackByteForByte) {
    struct Case {
        const char* what;
        Bytes file;
        Expected expected;
    };
    // Built from a list of characters because a string literal converted to std::string would end
    // at the zero byte.
    const std::string controls{'a', 10, 'b', 13, 'c', 26, 0, static_cast<char>(255), 'z'};
    const Case cases[] = {
        {"empty file", {}, {}},
        {"records in any order",
         records({record(30, "second day"), record(1, "first"), record(682, "last slot")}),
         {{1, padded("first", 32)},
          {30, padded("second day", 32)},
          {682, padded("last slot", 32)}}},
        {"a later record overwrites an earlier one",
         records({record(5, "old text"), record(6, "keep"), record(5, "new")}),
         {{5, padded("new", 32)}, {6, padded("keep", 32)}}},
        {"a record cut short gets 255 for its missing text",
         records({record(7, "whole"), cut(record(8, "abcdefgh"), 2 + 5)}),
         {{7, padded("whole", 32)}, {8, padded("abcde", 32, '\xFF')}}},
        {"a record of its index alone", cut(record(9, "x"), 2), {{9, padded("", 32, '\xFF')}}},
        {"a single leftover byte is ignored",
         records({record(1, "one"), {0x02}}),
         {{1, padded("one", 32)}}},
        {"indices outside the table are skipped",
         records({record(0, "zero"), record(683, "past"), record(65535, "far"), record(2, "ok")}),
         {{2, padded("ok", 32)}}},
        {"text bytes 10, 13, 26, 0 and 255 are kept",
         record(44, controls),
         {{44, padded(controls, 32)}}},
        {"index 22 is day 1, index 23 day 2",
         records({record(22, "a"), record(23, "b")}),
         {{22, padded("a", 32)}, {23, padded("b", 32)}}},
        {"a slot of spaces is an appointment", record(100, ""), {{100, padded("", 32)}}},
    };
    for (const Case& c : cases) {
        // Encoding again does not give back every input: records come out sorted, overwritten and
        // skipped ones are gone, and a record cut short returns at its full 34 bytes with 255 in
        // the missing places.
        const Month month = decodeMonthFile(c.file);
        expectMonthHolds(month, c.expected, c.what);
        EXPECT_EQ(encodeMonthFile(month), canonicalFile(c.expected)) << c.what;
    }
}

TEST(MonthFile, NamesCarryTwoDigitsInTheTwentiethCenturyAndFourOtherwise) {
    struct Case {
        int month, year;
        const char* name;
    };
    // The cases stand on both sides of the two-digit range: 1900 and 1999 get two digits, while
    // 1899 and 2000 get four. Years below 1000 are filled with zeros, so year 1 is 0001.
    const Case cases[] = {
        {1, 1985, "Jan85apt.dat"},   {2, 1900, "Feb00apt.dat"},    {9, 1999, "Sep99apt.dat"},
        {1, 2000, "Jan2000apt.dat"}, {12, 2026, "Dec2026apt.dat"}, {6, 1899, "Jun1899apt.dat"},
        {1, 1, "Jan0001apt.dat"},    {3, 999, "Mar0999apt.dat"},   {12, 9999, "Dec9999apt.dat"},
    };
    for (const Case& c : cases) {
        // MonthOfYear takes the year first, the reverse of the order in Case.
        EXPECT_EQ(monthFileName({c.year, c.month}), c.name);
        // And back, whatever the letter case.
        const std::optional<MonthOfYear> back = monthOfFileName(c.name);
        ASSERT_TRUE(back) << c.name;
        EXPECT_EQ(*back, (MonthOfYear{c.year, c.month})) << c.name;
    }
}

// Thousands of random files: each loads as a straightforward reading of the layout says,
// nothing is written outside the month, and saving gives the canonical file.
TEST(MonthFile, RandomFilesLoadInsideTheMonth) {
    // The month lies between two blocks of known bytes, so a write that runs a little past either
    // end of it changes a block.
    struct Guarded {
        std::array<std::uint8_t, 256> before;
        Month month;
        std::array<std::uint8_t, 256> after;
    };
    auto g = std::make_unique<Guarded>();
    g->before.fill(0xA5);
    g->after.fill(0xA5);

    // The seed is fixed, so a round that fails will fail again with the same bytes.
    std::mt19937 random(19850101);
    for (int round = 0; round < 5000; ++round) {
        // The size goes up to 40 whole records of 34 bytes plus one, so files that end in the
        // middle of a record or after a single byte occur too.
        const std::size_t size = std::uniform_int_distribution<std::size_t>(0, 40 * 34 + 1)(random);
        Bytes file(size);
        for (std::size_t k = 0; k < size; ++k) {
            file[k] = static_cast<std::uint8_t>(random());
            // Half of the high index bytes small, so that most records land in the month.
            if (k % 34 == 1 && random() % 2) file[k] = static_cast<std::uint8_t>(random() % 3);
        }
        g->month = decodeMonthFile(file);

        Expected expected;
        // A record counts as soon as its two index bytes are there, so a single leftover byte
        // gives none.
        for (std::size_t pos = 0; pos + 2 <= size; pos += 34) {
            // The index is stored low byte first: the bytes 0x2D 0x00 are 45, day 3, slot 1.
            const int index = file[pos] | file[pos + 1] << 8;
            std::string text;
            for (std::size_t k = pos + 2; k < pos + 34; ++k) {
                text.push_back(static_cast<char>(k < size ? file[k] : 255));
            }
            // Assigning, not inserting, lets a later record with the same index replace the
            // earlier one, as loading does.
            if (index >= 1 && index <= 682) expected[index] = text;
        }
        expectMonthHolds(g->month, expected, "round " + std::to_string(round));
        ASSERT_EQ(encodeMonthFile(g->month), canonicalFile(expected)) << "round " << round;
    }
    for (std::uint8_t b : g->before) ASSERT_EQ(b, 0xA5);
    for (std::uint8_t b : g->after) ASSERT_EQ(b, 0xA5);
}

// The App side: names on disk, what saving writes and when.
struct MonthOnDisk : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so every test starts with its own program and
    // data directory.
    Harness h;
    // Sets the date alone, without loading or saving. Day 1 exists in any month, so the selection
    // is valid whichever month is chosen.
    void selectMonth(int month, int year) {
        h.app.calendar.view.selected.day = 1;
        h.app.calendar.view.selected.month = static_cast<std::int16_t>(month);
        h.app.calendar.view.selected.year = static_cast<std::int16_t>(year);
    }
    // Returns a reference into the loaded table. A change made through it leaves the changed mark
    // as it was, so a test that wants it saved has to set the mark itself.
    std::optional<Appointment>& slot(int day, int s) {
        return h.app.calendar.loaded.month.at(DayIndex::ofDayOfMonth(day), SlotIndex::ofNumber(s));
    }
    std::string text(int day, int s) { return testing::slotText(h.app, day, s); }
    // Stands for an edit by the user: it fills the slot and marks the month changed, without which
    // leaveMonth would not write it.
    void setSlot(int day, int s, const std::string& text) {
        slot(day, s) = Appointment::of(text);
        h.app.calendar.view.changed = 1;
    }
    // Every name in the data directory, a save's temporary files (".korvelda-...") too.
    std::set<std::string> files() const { return testing::entriesOf(h.dir.path()); }
};

TEST_F(MonthOnDisk, AChangedMonthIsWrittenInIndexOrder) {
    // The file has record 45 before record 1, so the sorted result after saving cannot come from
    // merely appending to the old order.
    h.dir.write("Jan85apt.dat", records({record(45, "day three"), record(1, "early")}));
    selectMonth(1, 1985);
    loadMonth(h.app.calendar, h.app.months, h.app.clock);
    EXPECT_TRUE(h.app.calendar.loaded.month[DayIndex::ofDayOfMonth(1)].hasAppointments());
    EXPECT_TRUE(h.app.calendar.loaded.month[DayIndex::ofDayOfMonth(3)].hasAppointments());
    EXPECT_EQ(h.app.calendar.view.changed, 0);
    setSlot(2, 1, "new");

    ASSERT_EQ(leaveMonth(h.app.calendar, h.app.months, h.app.clock, h.app.config.writeLock),
              std::nullopt);
    EXPECT_EQ(h.dir.read("Jan85apt.dat"),
              records({record(1, "early"), record(23, "new"), record(45, "day three")}));
    EXPECT_EQ(h.app.calendar.view.changed, 0);
    EXPECT_EQ(files(), std::set<std::string>{"Jan85apt.dat"});  // no temporary file left
}

TEST_F(MonthOnDisk, AnUnchangedMonthIsNotWrittenAndItsTableEmptied) {
    selectMonth(3, 1985);
    loadMonth(h.app.calendar, h.app.months, h.app.clock);  // no file
    setSlot(4, 2, "typed");
    // Taking the mark back leaves a table that differs from the disk but counts as unchanged.
    // leaveMonth goes by the mark: it writes nothing and still empties the table.
    h.app.calendar.view.changed = 0;
    ASSERT_EQ(leaveMonth(h.app.calendar, h.app.months, h.app.clock, h.app.config.writeLock),
              std::nullopt);
    EXPECT_TRUE(files().empty());
    EXPECT_FALSE(slot(4, 2).has_value());
}

TEST_F(MonthOnDisk, AMonthWhoseLastAppointmentWasErasedIsSavedEmpty) {
    h.dir.write("Jan85apt.dat", record(5, "gone soon"));
    selectMonth(1, 1985);
    loadMonth(h.app.calendar, h.app.months, h.app.clock);
    // reset() empties the slot directly, so the mark is set by hand in the next step. The file
    // must then be written with no records; leaving it alone would bring the erased appointment
    // back at the next load.
    slot(1, 5).reset();
    h.app.calendar.view.changed = 1;
    ASSERT_EQ(leaveMonth(h.app.calendar, h.app.months, h.app.clock, h.app.config.writeLock),
              std::nullopt);
    ASSERT_TRUE(h.dir.exists("Jan85apt.dat"));
    EXPECT_TRUE(h.dir.read("Jan85apt.dat").empty());
}

TEST_F(MonthOnDisk, AMissingFileGivesAnEmptyMonth) {
    h.dir.write("Feb85apt.dat", record(1, "another month"));
    selectMonth(1, 1985);
    // Leaves an old appointment and the changed mark behind, to show that loading replaces the
    // whole table but does not touch the mark. It is leaveMonth that clears it after a save.
    setSlot(1, 1, "left from before");
    loadMonth(h.app.calendar, h.app.months, h.app.clock);
    EXPECT_FALSE(slot(1, 1).has_value());
    EXPECT_TRUE(h.app.calendar.loaded.month.empty());
    EXPECT_EQ(h.app.calendar.view.changed, 1);  // loading leaves it alone
}

TEST_F(MonthOnDisk, AnUpperCaseFileIsReadAndSavedUnderItsOwnName) {
    // The name is matched without regard to case, and the save must reuse the name found.
    // Otherwise a second file, Jan85apt.dat, would stand beside this one.
    h.dir.write("JAN85APT.DAT", record(3, "from an old disk"));
    selectMonth(1, 1985);
    loadMonth(h.app.calendar, h.app.months, h.app.clock);
    EXPECT_EQ(text(1, 3), padded("from an old disk", 32));
    setSlot(1, 4, "added");
    ASSERT_EQ(leaveMonth(h.app.calendar, h.app.months, h.app.clock, h.app.config.writeLock),
              std::nullopt);
    EXPECT_EQ(files(), std::set<std::string>{"JAN85APT.DAT"});
    EXPECT_EQ(h.dir.read("JAN85APT.DAT"),
              records({record(3, "from an old disk"), record(4, "added")}));
}

TEST_F(MonthOnDisk, MonthsAfter1999UseFourDigitYears) {
    // Day 31, slot 1 is 30 * 22 + 1 = 661, and the slot filled below is 662.
    h.dir.write("Dec2026apt.dat", record(661, "new year's eve"));
    selectMonth(12, 2026);
    loadMonth(h.app.calendar, h.app.months, h.app.clock);
    EXPECT_TRUE(h.app.calendar.loaded.month[DayIndex::ofDayOfMonth(31)].hasAppointments());
    setSlot(31, 2, "party");
    ASSERT_EQ(leaveMonth(h.app.calendar, h.app.months, h.app.clock, h.app.config.writeLock),
              std::nullopt);
    EXPECT_EQ(h.dir.read("Dec2026apt.dat"),
              records({record(661, "new year's eve"), record(662, "party")}));
    EXPECT_EQ(files(), std::set<std::string>{"Dec2026apt.dat"});
}

// A month file that stands but cannot be read shows as an empty month; saving the month
// must not put the visit's few edits in place of the appointments it could not read.
TEST_F(MonthOnDisk, AFileThatCouldNotBeReadIsNotSavedOver) {
    const Bytes old = records({record(1, "unread"), record(30, "also unread")});
    h.dir.write("Jan85apt.dat", old);
    selectMonth(1, 1985);
    // Unreadable while the month loads: for root by taking another user's rights, for
    // anyone else by the file's own permissions.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::seteuid(65534), 0);
    } else {
        ASSERT_EQ(::chmod(h.dir.file("Jan85apt.dat").c_str(), 0), 0);
    }
    loadMonth(h.app.calendar, h.app.months, h.app.clock);
    // The rights come back before the save is tried. The file could be read and replaced by then,
    // so the refusal below must come from what the load found.
    if (root) {
        ASSERT_EQ(::seteuid(0), 0);
    } else {
        ::chmod(h.dir.file("Jan85apt.dat").c_str(), 0600);
    }
    EXPECT_FALSE(slot(1, 1).has_value());

    setSlot(1, 2, "typed meanwhile");
    const std::optional<Error> error =
        leaveMonth(h.app.calendar, h.app.months, h.app.clock, h.app.config.writeLock);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, std::string("Cannot save Jan85apt.dat: ") + std::strerror(EACCES));
    // The old file is unchanged, and the edit stays in the table with its mark, so nothing is lost
    // on either side.
    EXPECT_EQ(h.dir.read("Jan85apt.dat"), old);
    EXPECT_EQ(text(1, 2), padded("typed meanwhile", 32));
    EXPECT_EQ(h.app.calendar.view.changed, 1);

    // Once it can be read, the next visit loads it and saves as usual.
    loadMonth(h.app.calendar, h.app.months, h.app.clock);
    EXPECT_EQ(text(1, 1), padded("unread", 32));
    setSlot(1, 3, "later");
    ASSERT_EQ(leaveMonth(h.app.calendar, h.app.months, h.app.clock, h.app.config.writeLock),
              std::nullopt);
    EXPECT_EQ(h.dir.read("Jan85apt.dat"),
              records({record(1, "unread"), record(3, "later"), record(30, "also unread")}));
}

// A failed save loses nothing: the old file, the table, the flags and the dirty mark stay,
// and a later save that can write does.
void expectFailedSaveKeepsEverything(MonthOnDisk& t, const std::function<void()>& breakWrites,
                                     const std::function<void()>& mendWrites,
                                     const std::string& reason) {
    const Bytes old = record(1, "on disk");
    t.h.dir.write("Jan85apt.dat", old);
    t.selectMonth(1, 1985);
    loadMonth(t.h.app.calendar, t.h.app.months, t.h.app.clock);
    t.setSlot(2, 3, "only in memory");

    // Writing is broken after the load and the edit, so that the save is the one step that fails,
    // and mended before the checks, which read the directory and then save again.
    breakWrites();
    const std::optional<Error> error =
        leaveMonth(t.h.app.calendar, t.h.app.months, t.h.app.clock, t.h.app.config.writeLock);
    mendWrites();

    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Cannot save Jan85apt.dat: " + reason);
    EXPECT_EQ(t.h.dir.read("Jan85apt.dat"), old);
    // The failed save must also clean up after itself: no temporary file may stay beside the old
    // one.
    EXPECT_EQ(t.files(), std::set<std::string>{"Jan85apt.dat"});
    EXPECT_EQ(t.text(1, 1), padded("on disk", 32));
    EXPECT_EQ(t.text(2, 3), padded("only in memory", 32));
    EXPECT_TRUE(t.h.app.calendar.loaded.month[DayIndex::ofDayOfMonth(1)].hasAppointments());
    EXPECT_TRUE(t.h.app.calendar.loaded.month[DayIndex::ofDayOfMonth(2)].hasAppointments());
    EXPECT_EQ(t.h.app.calendar.view.changed, 1);

    // The same table is saved again without a new load or edit, which works because the changed
    // mark was kept. Day 2, slot 3 is 22 + 3 = 25.
    ASSERT_EQ(leaveMonth(t.h.app.calendar, t.h.app.months, t.h.app.clock, t.h.app.config.writeLock),
              std::nullopt);
    EXPECT_EQ(t.h.dir.read("Jan85apt.dat"), records({old, record(25, "only in memory")}));
}

TEST_F(MonthOnDisk, ASaveThatRunsOutOfRoomKeepsTheOldFileAndTheEdits) {
    rlimit kept{};
    ::getrlimit(RLIMIT_FSIZE, &kept);
    void (*keptHandler)(int) = SIG_DFL;
    expectFailedSaveKeepsEverything(
        *this,
        [&] {
            // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With
            // the signal ignored, the write fails with EFBIG and the save can report it.
            keptHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = kept;
            // Two records need 68 bytes, so a limit of 40 lets the save begin and stops it
            // partway. Lowering the soft limit alone means that it can be raised again without
            // special rights.
            small.rlim_cur = 40;  // less than the two records
            ::setrlimit(RLIMIT_FSIZE, &small);
        },
        [&] {
            ::setrlimit(RLIMIT_FSIZE, &kept);
            // The handler is put back after the limit, so the default action is not in force while
            // the small limit still applies.
            std::signal(SIGXFSZ, keptHandler);
        },
        std::strerror(EFBIG));
}

// Another program (an import, a sync) that holds the write lock past the save's bound.
TEST_F(MonthOnDisk, ASaveThatCannotHaveTheWriteLockKeepsTheOldFileAndTheEdits) {
    // An optional, so that one function can start the other writer and the other can end it, while
    // it holds the lock throughout the save.
    std::optional<testing::OtherWriter> other;
    expectFailedSaveKeepsEverything(
        *this, [&] { other.emplace(h.dir.path()); }, [&] { other.reset(); },
        "another program is writing");
}

// Root writes into read-only directories: it saves with another user's rights here.
TEST_F(MonthOnDisk, ASaveIntoAReadOnlyDirectoryKeepsTheOldFileAndTheEdits) {
    const std::string dir = h.dir.path();
    const bool root = ::geteuid() == 0;
    expectFailedSaveKeepsEverything(
        *this,
        [&] {
            // The mode is changed while the process still owns the directory; after the switch to
            // another user the chmod would be refused. Mending goes in reverse, root's rights
            // first and then the mode.
            ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
            if (root) {
                ASSERT_EQ(::seteuid(65534), 0);
            }
        },
        [&] {
            if (root) {
                ASSERT_EQ(::seteuid(0), 0);
            }
            ::chmod(dir.c_str(), 0700);
        },
        std::strerror(EACCES));
}

// What stands under the month's name but is no regular file, or is larger than any month
// file, is never read (the month shows empty, and loading does not block) and never saved
// over: the save says why.
TEST_F(MonthOnDisk, AFileThatIsNoRegularFileOrTooLargeIsNeitherReadNorSavedOver) {
    for (const testing::StandIn& c : testing::kStandInsForADataFile) {
        Harness fresh;
        const std::string path = fresh.dir.file("JAN85APT.DAT");  // found without regard to case
        c.make(path);
        struct stat before;
        // lstat describes the entry itself and does not follow a symbolic link, so the comparison
        // after the save is about what stands under the name.
        ASSERT_EQ(::lstat(path.c_str(), &before), 0) << c.what;
        fresh.app.calendar.view.selected.day = 1;
        fresh.app.calendar.view.selected.month = 1;
        fresh.app.calendar.view.selected.year = 1985;
        loadMonth(fresh.app.calendar, fresh.app.months, fresh.app.clock);
        EXPECT_FALSE(testing::slotInUse(fresh.app, 1, 1)) << c.what;
        EXPECT_FALSE(fresh.app.calendar.loaded.month[DayIndex::ofDayOfMonth(1)].hasAppointments())
            << c.what;

        // An edit marked as changed makes leaveMonth try to save; without the mark it would have
        // nothing to refuse.
        testing::putAppointment(fresh.app, 2, 1, "");
        fresh.app.calendar.view.changed = 1;
        const std::optional<Error> error = leaveMonth(fresh.app.calendar, fresh.app.months,
                                                      fresh.app.clock, fresh.app.config.writeLock);
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->message, std::string("Cannot save JAN85APT.DAT: ") + c.reason) << c.what;
        EXPECT_EQ(fresh.app.calendar.view.changed, 1) << c.what;
        struct stat after;
        ASSERT_EQ(::lstat(path.c_str(), &after), 0) << c.what;
        // The same inode number shows that no new file was put in its place, and the same size
        // that it was not cut or extended.
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what << ": replaced";
        EXPECT_EQ(after.st_size, before.st_size) << c.what;
        // The refused save must not fall back on the ordinary spelling of the name either.
        EXPECT_FALSE(fresh.dir.exists("Jan85apt.dat")) << c.what;
    }
}

// A month file that is a symbolic link stays one: its target holds the saved month. A link
// to nothing has its target created.
TEST_F(MonthOnDisk, AMonthFileThatIsASymbolicLinkStaysOne) {
    testing::TempDir synced;
    synced.write("january.dat", record(1, "synced"));
    // The first link leads to an existing file. The second has a target that does not exist yet
    // and an upper-case name, so finding the name and following the link are tested together.
    ASSERT_EQ(::symlink(synced.file("january.dat").c_str(), h.dir.file("Jan85apt.dat").c_str()), 0);
    ASSERT_EQ(::symlink(synced.file("february.dat").c_str(), h.dir.file("FEB85APT.DAT").c_str()),
              0);
    for (int month : {1, 2}) {
        selectMonth(month, 1985);
        loadMonth(h.app.calendar, h.app.months, h.app.clock);
        setSlot(1, 2, "added");
        const std::optional<Error> error =
            leaveMonth(h.app.calendar, h.app.months, h.app.clock, h.app.config.writeLock);
        // The message is evaluated only when the assertion fails, that is, when there is an error
        // to read it from.
        ASSERT_FALSE(error) << error->message;
    }
    EXPECT_EQ(synced.read("january.dat"), records({record(1, "synced"), record(2, "added")}));
    EXPECT_EQ(synced.read("february.dat"), record(2, "added"));
    // Both entries keep their names and nothing is left beside them, although the data went into
    // the other directory.
    EXPECT_EQ(files(), (std::set<std::string>{"FEB85APT.DAT", "Jan85apt.dat"}));
    struct stat st;
    for (const char* name : {"Jan85apt.dat", "FEB85APT.DAT"}) {
        // stat would follow the link and describe its target, so lstat is needed to see whether
        // the entry is still a link. Renaming a new file over the name would have made it a
        // regular file.
        ASSERT_EQ(::lstat(h.dir.file(name).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << name;
    }
}

}  // namespace
}  // namespace korvelda
