// The soak's checks fire on the faults they stand guard against, and stay quiet on a
// program that is well.
#include "soak/soak_invariants.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "app/main_loop.hpp"
#include "support/harness.hpp"
#include "support/records.hpp"

namespace korvelda::soak {
using namespace korvelda::app;
namespace {

using testing::Harness;

// Puts the soak's check functions to the test by showing them states, files and messages that are
// right and then wrong. Where Planted is used, a Harness is run to a key wait, the check must
// first accept that App, then plant alters it in place and the check must report something. The
// accepted baseline ties the later report to the planted change. The data file, saved table and
// message tests have no Planted list and hand the checks written files or strings instead.
struct Planted {
    const char* fault;
    std::function<void(App&)> plant;
};

// The program past the title screen, waiting in the main menu (1985-01-01, 9:00).
void startInMainMenu(Harness& h) {
    h.keys({key::Enter});
    // The run stops with -1 because the keys run out while the program still waits. A run that
    // ends by itself gives its exit status, as the 0 after a signal further down.
    ASSERT_EQ(h.run(), -1);
}

TEST(SoakChecks, ScreenFaults) {
    Harness h;
    startInMainMenu(h);
    ASSERT_FALSE(checkScreen(h.app.cs));
    // Cells are indexed row first, 25 rows of 80, so [24][79] is the last cell, and row 25 and
    // column 80 are the first values outside.
    const Planted faults[] = {
        {"attribute 9", [](App& a) { a.cs.cells[3][4].attr = 9; }},
        {"attribute 15 in the corner", [](App& a) { a.cs.cells[24][79].attr = 15; }},
        {"cursor below the screen", [](App& a) { a.cs.cursorRow = 25; }},
        {"cursor right of the screen", [](App& a) { a.cs.cursorColumn = 80; }},
        {"cursor left of the screen", [](App& a) { a.cs.cursorColumn = -1; }},
    };
    for (const Planted& p : faults) {
        // Every fault needs an App of its own: a fault left from the turn before would make the
        // check fire whatever is planted next.
        Harness fresh;
        startInMainMenu(fresh);
        p.plant(fresh.app);
        EXPECT_TRUE(checkScreen(fresh.app.cs)) << p.fault;
    }
}

TEST(SoakChecks, StateOutOfRange) {
    // Values lie just outside their range where they can. An alarm counts minutes, so 99:99 is
    // 6039 and 6040 is refused. Entry i of appointmentAlarms belongs to the appointment at minute
    // 480 + 30 * i: entry 2 is 9:00, minute 540, so 541 comes too late, and entry 0 is 8:00, so
    // 380 is 100 minutes early.
    const Planted faults[] = {
        {"day 32", [](App& a) { a.calendar.view.selected.day = 32; }},
        {"February 29 of 1985",
         [](App& a) { a.calendar.view.selected.month = 2, a.calendar.view.selected.day = 29; }},
        {"day 0", [](App& a) { a.calendar.view.selected.day = 0; }},
        {"month 13", [](App& a) { a.calendar.view.selected.month = 13; }},
        {"slot 0", [](App& a) { a.calendar.view.slot = 0; }},
        {"slot 23", [](App& a) { a.calendar.view.slot = 23; }},
        {"a negative alarm", [](App& a) { a.clockState.alarm = -5; }},
        {"an alarm past 99:99", [](App& a) { a.clockState.alarm = 99 * 60 + 100; }},
        {"an appointment alarm after its appointment",
         [](App& a) { a.clockState.appointmentAlarms[2] = AppointmentAlarm{.minute = 541}; }},
        {"an appointment alarm 100 minutes before",
         [](App& a) { a.clockState.appointmentAlarms[0] = AppointmentAlarm{.minute = 380}; }},
        {"today February 30",
         [](App& a) {
             a.clockState.today = {1985, 2, 30};
         }},
        {"note line 16",
         [](App& a) {
             // The place is page, then line. Four pages of 15 lines give the 60 notes that the
             // data file test accepts, with 61 refused.
             a.mode = mode::NotePad, a.notePlace = {1, 16};
         }},
        {"note page 5",
         [](App& a) {
             a.mode = mode::NotePad, a.notePlace = {5, 1};
         }},
    };
    for (const Planted& p : faults) {
        Harness h;
        startInMainMenu(h);
        // The last argument says whether the keypad types digits: false here, true for the
        // calculator below.
        ASSERT_FALSE(checkState(h.app, Wait::MainLoop, false));
        p.plant(h.app);
        EXPECT_TRUE(checkState(h.app, Wait::MainLoop, false)) << p.fault;
    }

    // The calculator's entry: its length inside the text, the point inside the entry.
    const Planted calculatorFaults[] = {
        {"entry longer than its room", [](App& a) { a.calc.entryLength = 26; }},
        {"entry text without its end", [](App& a) { a.calc.entryText[2] = '5'; }},
        {"point past the entry", [](App& a) { a.calc.pointIndex = 2; }},
        {"seven places", [](App& a) { a.calc.decimalPlaces = 7; }},
    };
    for (const Planted& p : calculatorFaults) {
        Harness h;
        startInMainMenu(h);
        h.app.mode = mode::Calculator;
        // Three bytes are copied so that the end mark comes along. With length 2, the plant at
        // entryText[2] overwrites that mark, and a pointIndex of 2 is the first place past the
        // entry.
        std::memcpy(h.app.calc.entryText.data(), "12", 3);
        h.app.calc.entryLength = 2;
        ASSERT_FALSE(checkState(h.app, Wait::Prompt, true));
        p.plant(h.app);
        EXPECT_TRUE(checkState(h.app, Wait::Prompt, true)) << p.fault;
    }

    // Set Appointment Alarms asks with today's number selected in the month on view.
    Harness h;
    startInMainMenu(h);
    h.app.mode = mode::Time;
    h.app.calendar.view.selected.month = 2;
    h.app.calendar.view.selected.day = 31;
    // One state is judged twice: February 31 passes at a prompt in time mode and is still a fault
    // when the main loop waits.
    EXPECT_FALSE(checkState(h.app, Wait::Prompt, false));
    EXPECT_TRUE(checkState(h.app, Wait::MainLoop, false));
}

TEST(SoakChecks, MainLoopFaults) {
    const Legends legends = captureLegends();
    // The check compares the screen with the legend of the current mode, so changing the mode
    // alone is a fault while the main menu's legend still stands there.
    const Planted faults[] = {
        {"a legend cell overwritten", [](App& a) { a.cs.cells[24][10].ch = 'x'; }},
        {"the legend in reverse", [](App& a) { a.cs.cells[23][1].attr = attr::Reverse; }},
        {"the calendar's legend in the main menu", [](App& a) { a.mode = mode::Calendar; }},
        {"DisplayAttribute left at reverse", [](App& a) { a.cs.DisplayAttribute = attr::Reverse; }},
        {"the main loop in a tool's mode", [](App& a) { a.mode = mode::NotePad; }},
    };
    for (const Planted& p : faults) {
        Harness h;
        startInMainMenu(h);
        ASSERT_FALSE(checkMainLoop(h.app, legends));
        p.plant(h.app);
        EXPECT_TRUE(checkMainLoop(h.app, legends)) << p.fault;
    }
}

TEST(SoakChecks, AfterPollFaults) {
    // The check judges the App against this poll time, 14:30:05 on January 20, which is minute 870
    // of the day.
    const LocalTime polled{1985, 1, 20, 14, 30, 5, 0};
    const Planted faults[] = {
        {"today not moved to the clock's date", [](App& a) { a.clockState.today.day = 19; }},
        {"the single alarm still due", [](App& a) { a.clockState.alarm = 14 * 60 + 30; }},
        {"an appointment alarm still due",
         [](App& a) { a.clockState.appointmentAlarms[13] = AppointmentAlarm{.minute = 870}; }},
        {"the half-hour chime not sounded",
         [](App& a) { a.clockState.chime = ChimeInterval::HalfHour; }},
        {"the hourly chime marked in minute 30",
         [](App& a) {
             a.clockState.chime = ChimeInterval::Hour, a.clockState.chimeSounded = true;
         }},
    };
    for (const Planted& p : faults) {
        Harness h;
        startInMainMenu(h);
        // The program started on January 1. Without this the date would already disagree with the
        // poll and the baseline would fail.
        h.app.clockState.today.day = 20;
        ASSERT_FALSE(checkAfterPoll(h.app, polled));
        p.plant(h.app);
        EXPECT_TRUE(checkAfterPoll(h.app, polled)) << p.fault;
    }
    // An alarm of another minute is no fault.
    Harness h;
    startInMainMenu(h);
    h.app.clockState.today.day = 20;
    // Minute 871 is still to come and 869 has gone by. Both are accepted, so only an alarm of the
    // polled minute itself counts as still due.
    h.app.clockState.alarm = 14 * 60 + 31;
    h.app.clockState.appointmentAlarms[13] = AppointmentAlarm{.minute = 869};
    EXPECT_FALSE(checkAfterPoll(h.app, polled));
}

TEST(SoakChecks, DataFileFaults) {
    using testing::record;
    using testing::records;
    using testing::notes::operator+;
    namespace nf = testing::notes;
    struct Case {
        const char* fault;  // nullptr: the directory is well
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // A month has 31 days of 22 slots, 682 places, so index 683 is just past the table. An empty
    // month file is well, which means the empty .tmp file is refused for its name.
    const Case cases[] = {
        {nullptr, "Jan85apt.dat", records({record(3, "a"), record(500, "b")})},
        {nullptr, "Dec2026apt.dat", {}},
        {nullptr, "notepad.dat", nf::record(1, "x") + nf::record(60, "y")},
        {nullptr, "LPT1.prn", {'a', 13, 10}},
        {"a record cut short", "Jan85apt.dat", records({record(3, "a"), {1, 0, 'x'}})},
        {"records out of order", "Jan85apt.dat", records({record(500, "b"), record(3, "a")})},
        {"an index past the table", "Feb85apt.dat", records({record(683, "a")})},
        {"a note past the pad", "notepad.dat", nf::record(61, "x")},
        {"a note cut short", "notepad.dat", nf::record(1, "x") + nf::Bytes{2, 0}},
        {"a temporary file left behind", "Jan85apt.dat.tmp", {}},
        {"a stray file", "notes.bak", {}},
    };
    for (const Case& c : cases) {
        // The check looks through a whole directory, so each case gets a new one holding its
        // single file.
        testing::TempDir dir;
        dir.write(c.name, c.bytes);
        // Works both ways: a well file that is reported fails the test just as a missed fault
        // does.
        EXPECT_EQ(checkDataFiles(dir.path()).has_value(), c.fault != nullptr)
            << (c.fault ? c.fault : c.name);
    }
}

TEST(SoakChecks, SavedTablesAfterARun) {
    Harness h;
    // An appointment and a note typed, then a signal ends the run, which saves.
    h.keys({key::Enter, key::F1, key::Ins}).type("Dentist\r").keys({key::F10, key::F2, key::Ins});
    // F10 leaves the note pad before the signal comes, and the exit status is then 0.
    h.type("milk\r").keys({key::F10}).signal(15);
    ASSERT_EQ(h.run(), 0);
    EXPECT_FALSE(checkSavedTables(h.app));

    // The file is emptied while the table in memory still holds the appointment, so the two
    // disagree.
    h.dir.write("Jan85apt.dat", {});
    EXPECT_TRUE(checkSavedTables(h.app)) << "the month lost";
    h.app.calendar.loaded.month.clear();
    // The notes still match their file here, so this also shows that the next report comes from
    // the notes alone.
    EXPECT_FALSE(checkSavedTables(h.app)) << "an emptied month is not compared";
    h.dir.write("notepad.dat", {});
    EXPECT_TRUE(checkSavedTables(h.app)) << "the notes lost";
}

TEST(SoakChecks, AlarmMessageFaults) {
    // Covers the forms that must pass: no appointment, an appointment time without text, and text
    // with characters outside ASCII.
    EXPECT_FALSE(checkAlarmMessages({"It is now 9:01:00 AM", "It is now 12:30:05 PM - 12:30",
                                     "It is now 1:00:00 PM - 1:00 Caf\u00e9 \u2022 2"}));
    // The last two hold the raw PC bytes 07 and 82. Their converted forms, the bullet and the
    // accented e, stand in the accepted messages above.
    const std::string faults[] = {
        "It is now  9:01:00 AM",    // the padding of the hour kept
        "It is now 9:01:00 AM   ",  // the blanks of row 8
        "It is now 9:01:00 AM - 9:00 Dentist  ",
        "It is now 9:01:00 AM -  9:00 Dentist",
        "9:01:00 AM",
        "It is now 9:01:00 AM - 9:00 Call\x07",  // a byte 7 as it is stored
        "It is now 9:01:00 AM - 9:00 Caf\x82",   // a PC byte not converted
    };
    // Messages go in one at a time, since in a single list one caught fault would hide the others
    // that were missed.
    for (const std::string& m : faults) EXPECT_TRUE(checkAlarmMessages({m})) << m;
}

}  // namespace
}  // namespace korvelda::soak
