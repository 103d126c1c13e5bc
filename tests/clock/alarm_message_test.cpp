// What the alarm notifier is told as alarms and the chime sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clock/alarm_watcher.hpp"
#include "clock_fixture.hpp"
#include "support/records.hpp"

namespace korvelda {
namespace {

using testing::Harness;
using testing::idleInMainLoop;
using testing::record;
using testing::records;
using Messages = std::vector<std::string>;
using Kinds = std::vector<AlarmKind>;

// The long clock of the screen, as row 8 shows it, and what rang, for every alarm and chime;
// nothing when none is set. The notifier changes nothing: without one the screen and the
// bells are the same.
TEST(AlarmMessage, EveryAlarmAndChimeTellsTheClockLine) {
    struct Case {
        const char* name;
        LocalTime start;
        std::optional<int> alarm;
        std::optional<ChimeInterval> chime;
        Messages messages;
        Kinds kinds;
    };
    const Case cases[] = {
        {"alarm",
         {1985, 1, 1, 9, 0, 50, 0},
         9 * 60 + 1,
         std::nullopt,
         {"It is now 9:01:00 AM"},
         {AlarmKind::Alarm}},
        {"afternoon alarm",
         {1985, 1, 1, 13, 4, 50, 0},
         13 * 60 + 5,
         std::nullopt,
         {"It is now 1:05:00 PM"},
         {AlarmKind::Alarm}},
        {"chime",
         {1985, 1, 1, 9, 59, 50, 0},
         std::nullopt,
         ChimeInterval::Hour,
         {"It is now 10:00:00 AM"},
         {AlarmKind::Chime}},
        // The chime's clock is read after the alarm's ten beeps.
        {"alarm and chime",
         {1985, 1, 1, 11, 59, 50, 0},
         12 * 60,
         ChimeInterval::HalfHour,
         {"It is now 12:00:00 PM", "It is now 12:00:02 PM"},
         {AlarmKind::Alarm, AlarmKind::Chime}},
        {"nothing set", {1985, 1, 1, 9, 59, 50, 0}, std::nullopt, std::nullopt, {}, {}},
    };
    for (const Case& c : cases) {
        Harness with(c.start), without(c.start);
        without.app.alarmNotifier = nullptr;
        for (Harness* h : {&with, &without}) {
            testing::startedLikeTheProgram(*h);
            h->app.clockState.alarm = c.alarm;
            h->app.clockState.chime = c.chime;
            idleInMainLoop(*h, 20000);
        }
        EXPECT_EQ(with.notifier.messages, c.messages) << c.name;
        EXPECT_EQ(with.notifier.kinds, c.kinds) << c.name;
        EXPECT_EQ(with.terminal.bellTimes, without.terminal.bellTimes) << c.name;
        for (int r = 0; r < ConsoleState::kRows; ++r) {
            EXPECT_EQ(with.row(r), without.row(r)) << c.name << ", row " << r;
        }
    }
}

// Appointments of the 1st: 8:00 without text, 9:00, and 12:30 with PC characters (é, ½, and
// a 7 that a terminal would ring) and trailing blanks.
std::vector<std::uint8_t> januaryAppointments() {
    return records({record(testing::recordIndex(1, 1), ""),
                    record(testing::recordIndex(1, 3), "Dentist"),
                    record(testing::recordIndex(1, 10),
                           "Caf\x82 \xab Call\x07"
                           "Bob  ")});
}

TEST(AlarmMessage, AnAppointmentAlarmAddsTheSlotsLabelAndText) {
    Harness h({1985, 1, 1, 7, 59, 50, 0});
    h.dir.write("Jan85apt.dat", januaryAppointments());
    // Time mode, Set Appointment Alarms for all with no lead time, then the day goes by.
    h.keys({key::Enter, key::F3, key::F5}).type("y0\r").idle(5 * 60 * 60 * 1000);
    ASSERT_EQ(h.run(), -1);
    EXPECT_EQ(h.notifier.messages,
              (Messages{"It is now 8:00:00 AM - 8:00", "It is now 9:00:00 AM - 9:00 Dentist",
                        "It is now 12:30:00 PM - 12:30 Caf\u00e9 \u00bd Call\u2022Bob"}));
    EXPECT_EQ(h.notifier.kinds, Kinds(3, AlarmKind::Appointment));
}

// The label and text are those of the day the alarms were set for, even when another month
// is on view (with other appointments in the same slots) by the time they sound.
TEST(AlarmMessage, AnotherMonthOnViewKeepsTheTextTheAlarmWasSetFor) {
    Harness h({1985, 1, 1, 8, 56, 50, 0});
    h.dir.write("Jan85apt.dat", januaryAppointments());
    h.dir.write("Feb85apt.dat", records({record(testing::recordIndex(1, 3), "Plumber")}));
    // Alarms 3 minutes before, then the calendar's next month until 8:57 has come.
    h.keys({key::Enter, key::F3, key::F5}).type("y3\r").keys({key::F10, key::F1, key::F2});
    h.idle(20000);
    ASSERT_EQ(h.run(), -1);
    ASSERT_EQ(h.app.calendar.view.selected.month, 2);
    ASSERT_EQ(h.text(13, 7, 7), "Plumber");  // the 9:00 slot of February 1st
    EXPECT_EQ(h.notifier.messages, Messages{"It is now 8:57:00 AM - 9:00 Dentist"});
}

}  // namespace
}  // namespace korvelda
