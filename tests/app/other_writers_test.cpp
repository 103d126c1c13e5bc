// Other programs writing month files while the organiser runs (an import, a sync): what the
// organiser shows, and what its saves leave on disk. Nothing is lost on either side.
#include <gtest/gtest.h>
#include <stdio.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/ical_import.hpp"
#include "platform/directory_write_lock.hpp"
#include "support/harness.hpp"
#include "support/other_writer.hpp"
#include "support/records.hpp"
#include "support/screen_text.hpp"

namespace korvelda {
namespace {

using testing::Harness;
using testing::padded;
using testing::placed;
using testing::record;
using testing::records;
using testing::screenDump;

// The index of a slot in a month file: day 1..31, slot 1 (8:00) to 22 (6:30).
unsigned at(int day, int slot) { return static_cast<unsigned>((day - 1) * 22 + slot); }

// The month file as another program saves it: a new file renamed over the old one.
void savedElsewhere(const Harness& h, const std::string& name, const testing::Bytes& bytes) {
    h.dir.write(".elsewhere", bytes);
    ASSERT_EQ(::rename(h.dir.file(".elsewhere").c_str(), h.dir.file(name).c_str()), 0);
}

// Where slot s of the day on view is shown: its row, and its 32 columns from 7 or 46.
int rowOf(int slot) { return 10 + (slot - 1) % 11 + 1; }
int columnOf(int slot) { return slot <= 11 ? 7 : 46; }
std::string shownSlot(const Harness& h, int slot) {
    return h.text(rowOf(slot), columnOf(slot), 32);
}
// The reverse-video bar on slot s: that slot's 32 cells 'R', the rest of the row normal.
bool barOn(const Harness& h, int slot) {
    std::string barred(80, '.');
    barred.replace(static_cast<std::size_t>(columnOf(slot)), 32, 32, 'R');
    return h.attrRow(rowOf(slot)) == barred;
}

// Every row but the running clock's (row 5), with its attributes.
std::string screenButTheClock(const Harness& h) {
    std::string screen;
    for (int r = 0; r < 25; ++r) {
        if (r != 5) screen += h.row(r) + h.attrRow(r) + "\n";
    }
    return screen;
}

const testing::Bytes kJanuary =
    records({record(at(1, 1), "New year's walk"), record(at(1, 3), "Coffee with Ann"),
             record(at(2, 5), "Dentist")});

// The month on view, changed on disk while the organiser has no unsaved change in it, is shown
// at the next idle second in whichever mode of the main screen: the grid and the schedule
// panel drawn again, the bar where it was, the legend of the mode kept, no beep.
TEST(OtherWriters, AMonthChangedOnDiskIsShownAtTheNextIdleSecond) {
    struct Case {
        const char* mode;
        std::vector<KeyCode> keys;  // from the main menu
        int bar;                    // the slot under the bar
    } cases[] = {
        {"main menu", {}, 1}, {"calendar", {key::F1, ' ', ' '}, 3}, {"time", {key::F3}, 1}};
    for (const Case& c : cases) {
        Harness h({1985, 1, 1, 9, 0, 0, 0});
        h.dir.write("Jan85apt.dat", kJanuary);
        testing::startedLikeTheProgram(h);
        for (KeyCode k : c.keys) h.keys({k});
        ASSERT_EQ(testing::resume(h), -1) << c.mode;
        ASSERT_TRUE(barOn(h, c.bar)) << c.mode << screenDump(h);
        const std::string grid = h.text(0, 0, 22) + h.text(4, 0, 22) + h.text(7, 0, 22);
        const std::string legend = h.row(22) + h.row(23) + h.row(24);

        savedElsewhere(
            h, "Jan85apt.dat",
            records({record(at(1, 1), "New year's walk"), record(at(1, 3), "Coffee moved to 2"),
                     record(at(1, 12), "Added on the phone"), record(at(2, 5), "Dentist")}));
        h.idle(1000);
        ASSERT_EQ(testing::resume(h), -1) << c.mode;

        EXPECT_EQ(shownSlot(h, 1), padded("New year's walk", 32)) << c.mode << screenDump(h);
        EXPECT_EQ(shownSlot(h, 3), padded("Coffee moved to 2", 32)) << c.mode << screenDump(h);
        EXPECT_EQ(shownSlot(h, 12), padded("Added on the phone", 32)) << c.mode;
        EXPECT_TRUE(barOn(h, c.bar)) << c.mode << screenDump(h);
        EXPECT_EQ(h.text(0, 0, 22) + h.text(4, 0, 22) + h.text(7, 0, 22), grid) << c.mode;
        EXPECT_EQ(h.attrRow(2).substr(0, 22), ".......RR.............") << c.mode;
        EXPECT_EQ(h.row(22) + h.row(23) + h.row(24), legend) << c.mode;
        EXPECT_EQ(h.bells(), 0) << c.mode;

        // The month shown is the one saved at quit: nothing of the other program's is undone.
        h.keys({key::F10});
        if (c.keys.size() > 0) h.keys({key::F10});
        EXPECT_EQ(testing::resume(h), 0) << c.mode;
        EXPECT_EQ(
            h.dir.read("Jan85apt.dat"),
            records({record(at(1, 1), "New year's walk"), record(at(1, 3), "Coffee moved to 2"),
                     record(at(1, 12), "Added on the phone"), record(at(2, 5), "Dentist")}))
            << c.mode;
    }
}

// A sync during an edit (while an appointment is typed): the organiser keeps the month as it
// has it, its unsaved slot included, and its save merges slot by slot: the slot it changed keeps
// its text, every other slot takes the disk's (changed, added or erased there).
TEST(OtherWriters, AnUnsavedChangeSurvivesAndTheOtherSlotsTakeTheDisks) {
    Harness h({1985, 1, 1, 9, 0, 0, 0});
    h.dir.write("Jan85apt.dat", kJanuary);
    testing::startedLikeTheProgram(h, {key::F1});
    bool saved = false;
    h.terminal.onWait = [&](int) {
        // Half way through the typing of the appointment.
        if (saved || h.text(11, 7, 5) != "Typed") return;
        savedElsewhere(h, "Jan85apt.dat",
                       records({record(at(1, 1), "Changed on the phone"),
                                record(at(1, 2), "Added on the phone"), record(at(2, 5), "Dentist"),
                                record(at(3, 7), "Day three")}));
        saved = true;
    };
    h.keys({key::Ins}).type("Typed here\r");
    ASSERT_EQ(testing::resume(h), -1);
    ASSERT_TRUE(saved);
    const std::string before = screenButTheClock(h);
    h.idle(3000);
    ASSERT_EQ(testing::resume(h), -1);
    // Not shown while the edit is unsaved: the screen is the organiser's month still.
    EXPECT_EQ(screenButTheClock(h), before) << screenDump(h);

    h.keys({key::F2, key::F1});  // February, saving January, and back
    ASSERT_EQ(testing::resume(h), -1);
    const testing::Bytes merged =
        records({record(at(1, 1), "Typed here"), record(at(1, 2), "Added on the phone"),
                 record(at(2, 5), "Dentist"), record(at(3, 7), "Day three")});
    EXPECT_EQ(h.dir.read("Jan85apt.dat"), merged);
    EXPECT_EQ(shownSlot(h, 1), padded("Typed here", 32)) << screenDump(h);
    EXPECT_EQ(shownSlot(h, 2), padded("Added on the phone", 32));
    EXPECT_EQ(shownSlot(h, 3), std::string(32, ' '));
    EXPECT_EQ(h.bells(), 0);
}

// A save while another program is in the middle of its own read-merge-write of the month:
// the save waits for the write lock, then reads what the other program wrote and merges with
// it.
TEST(OtherWriters, ASaveDuringAnotherWritersMergeWaitsThenMergesWithIt) {
    Harness h({1985, 1, 1, 9, 0, 0, 0});
    h.dir.write("Jan85apt.dat", kJanuary);
    testing::startedLikeTheProgram(h, {key::F1});
    h.keys({' ', key::Ins}).type("Typed here\r").keys({key::F10, key::F10});
    testing::WatchedLock watched(h.writeLock);
    h.app.config.writeLock = &watched;
    std::future<void> asked = watched.asked();

    std::promise<void> holding;
    std::thread other([&] {
        testing::OtherWriter writing(h.dir.path());
        holding.set_value();  // from here on the organiser's save must wait
        if (asked.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
            savedElsewhere(
                h, "Jan85apt.dat",
                records({record(at(1, 1), "New year's walk"), record(at(1, 3), "Coffee with Ann"),
                         record(at(1, 9), "Lunch, from the sync")}));
        }
    });
    holding.get_future().wait();
    const int status = testing::resume(h);
    other.join();

    EXPECT_EQ(status, 0) << screenDump(h);
    EXPECT_EQ(
        h.dir.read("Jan85apt.dat"),
        records({record(at(1, 1), "New year's walk"), record(at(1, 2), "Typed here"),
                 record(at(1, 3), "Coffee with Ann"), record(at(1, 9), "Lunch, from the sync")}));
}

// An import while the note pad is open: the month on view is shown updated once the main
// screen is back, without a beep, and the note typed meanwhile is saved with the month.
TEST(OtherWriters, AnImportWhileTheNotePadIsOpenIsShownWhenTheMainScreenIsBack) {
    Harness h({1985, 1, 1, 9, 0, 0, 0});
    h.dir.write("Jan85apt.dat", kJanuary);
    const std::string calendar =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
        "BEGIN:VEVENT\r\nDTSTART:19850101T100000\r\nSUMMARY:Imported meeting\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    std::optional<Result<cli::ImportReport>> report;
    bool imported = false;
    h.terminal.onWait = [&](int) {
        // Once the note is typed, while the note pad waits for its next key.
        if (imported) return;
        for (int r = 0; r < 25; ++r) {
            if (h.row(r).find("Buy stamps") == std::string::npos) continue;
            platform::DirectoryWriteLock lock(h.dir.path());
            report = cli::importIcs(h.dir.path(), calendar,
                                    {cli::defaultImportWindow({1985, 1, 1})}, &lock);
            imported = true;
            return;
        }
    };
    testing::startedLikeTheProgram(h);
    h.keys({key::F2, key::Ins}).type("Buy stamps\r").keys({key::F10}).idle(1000);
    ASSERT_EQ(testing::resume(h), -1);
    ASSERT_TRUE(imported);
    ASSERT_TRUE(report);
    ASSERT_TRUE(*report) << report->error().message;
    EXPECT_FALSE((*report)->saveFailure);
    EXPECT_EQ((*report)->added, 1);

    EXPECT_EQ(shownSlot(h, 5), padded("Imported meeting", 32)) << screenDump(h);
    EXPECT_EQ(shownSlot(h, 1), padded("New year's walk", 32));
    EXPECT_EQ(h.text(23, 1, 13), "<F1> Calendar");
    EXPECT_EQ(h.bells(), 0);

    h.keys({key::F10});
    EXPECT_EQ(testing::resume(h), 0);
    EXPECT_EQ(h.dir.read("Jan85apt.dat"),
              records({record(at(1, 1), "New year's walk"), record(at(1, 3), "Coffee with Ann"),
                       record(at(1, 5), "Imported meeting"), record(at(2, 5), "Dentist")}));
    EXPECT_EQ(h.dir.read("notepad.dat"), testing::notes::record(1, "Buy stamps"));
}

}  // namespace
}  // namespace korvelda
