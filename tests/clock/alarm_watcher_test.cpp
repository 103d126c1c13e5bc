#include "clock/alarm_watcher.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "calendar/calendar_mode.hpp"
#include "calendar/month_view.hpp"
#include "clock/time_mode.hpp"
#include "clock/today_box.hpp"
#include "clock_fixture.hpp"
#include "support/records.hpp"

namespace korvelda {
using namespace korvelda::app;
using namespace korvelda::clock;
using namespace korvelda::calendar;
namespace {

using testing::Harness;
using testing::idleInMainLoop;
using testing::minuteOfDay;

// The gaps between successive bells, in ms.
std::vector<std::int64_t> gaps(const Harness& h) {
    std::vector<std::int64_t> g;
    for (std::size_t i = 1; i < h.terminal.bellTimes.size(); ++i) {
        g.push_back(h.terminal.bellTimes[i] - h.terminal.bellTimes[i - 1]);
    }
    return g;
}

bool allSpent(const ClockState& clock) {
    for (const std::optional<AppointmentAlarm>& a : clock.appointmentAlarms) {
        if (a) return false;
    }
    return !clock.alarm;
}

AppointmentAlarm alarmAt(int minute) { return AppointmentAlarm{.minute = minute}; }

TEST(Alarm, SoundsOnceInItsMinuteTenBeepsThenSpent) {
    Harness h({1985, 1, 1, 9, 0, 30, 0});
    testing::startedLikeTheProgram(h);
    h.app.clockState.alarm = 9 * 60 + 1;
    idleInMainLoop(h, 29000);
    EXPECT_EQ(h.bells(), 0);  // 9:00:59

    idleInMainLoop(h, 50000);  // through the whole of 9:01
    ASSERT_EQ(h.bells(), 10);
    EXPECT_EQ(minuteOfDay(h.terminal.bellTimes.front()), 9 * 60 + 1);
    EXPECT_EQ(gaps(h), std::vector<std::int64_t>(9, 200));
    EXPECT_EQ(h.app.clockState.alarm, std::nullopt);
    EXPECT_EQ(h.text(8, 25, 55), std::string(55, ' '));  // the long clock is gone again
}

TEST(Alarm, AppointmentAlarmsOfAnEarlierAnswerAreForgottenByTheNext) {
    Harness h({1985, 1, 1, 9, 0, 50, 0});
    testing::startedLikeTheProgram(h, {key::F3});
    h.app.clockState.appointmentAlarms[3] = alarmAt(9 * 60 + 1);
    h.keys({key::F5, key::Esc}).idle(20000);
    EXPECT_EQ(testing::resume(h), -1);
    EXPECT_EQ(h.bells(), 0);
    EXPECT_TRUE(allSpent(h.app.clockState));
}

TEST(Alarm, EntriesOfTheSameMinuteSoundOneAfterTheOther) {
    Harness h({1985, 1, 1, 9, 0, 50, 0});
    testing::startedLikeTheProgram(h);
    ClockState& clock = h.app.clockState;
    clock.alarm = 9 * 60 + 1;
    clock.appointmentAlarms[0] = alarmAt(9 * 60 + 1);
    clock.appointmentAlarms[5] = alarmAt(9 * 60 + 1);
    clock.appointmentAlarms[6] = alarmAt(9 * 60 + 2);  // the next minute's
    idleInMainLoop(h, 20000);
    EXPECT_EQ(h.bells(), 30);
    EXPECT_EQ(gaps(h), std::vector<std::int64_t>(29, 200));  // all within one poll
    EXPECT_EQ(clock.appointmentAlarms[0], std::nullopt);
    EXPECT_EQ(clock.appointmentAlarms[5], std::nullopt);
    EXPECT_TRUE(clock.appointmentAlarms[6]);
}

// Without a screen: what is due comes out in the order it sounds, with the slot and the text
// it was set for, once; the next minute's stays.
TEST(Alarm, DueAlarmsAreTakenInTheOrderTheySound) {
    ClockState clock;
    clock.alarm = 541;
    AppointmentAlarm dentist = alarmAt(541);
    dentist.text[0] = 'D';
    clock.appointmentAlarms[7] = dentist;
    clock.appointmentAlarms[2] = alarmAt(541);
    clock.appointmentAlarms[3] = alarmAt(542);
    const std::vector<DueAlarm> expected = {
        {},
        {DueAppointment{.slot = 2, .alarm = alarmAt(541)}},
        {DueAppointment{.slot = 7, .alarm = dentist}},
    };
    EXPECT_EQ(takeDueAlarms(clock, 541), expected);
    EXPECT_TRUE(takeDueAlarms(clock, 541).empty());
    EXPECT_EQ(clock.alarm, std::nullopt);
    EXPECT_EQ(clock.appointmentAlarms[3], alarmAt(542));
}

TEST(Alarm, AlarmAndChimeInTheSameMinuteAlarmFirst) {
    Harness h({1985, 1, 1, 9, 59, 50, 0});
    testing::startedLikeTheProgram(h);
    h.app.clockState.alarm = 10 * 60;
    h.app.clockState.chime = ChimeInterval::Hour;
    idleInMainLoop(h, 20000);
    ASSERT_EQ(h.bells(), 15);
    std::vector<std::int64_t> expected(9, 200);
    expected.insert(expected.end(), 5, 150);  // the chime's pause before each of its beeps
    EXPECT_EQ(gaps(h), expected);
}

TEST(Chime, OncePerChimeMinute) {
    struct Case {
        std::optional<ChimeInterval> interval;
        std::vector<int> minutes;  // minutes of the day in which the chime sounded
    };
    const Case cases[] = {
        {ChimeInterval::Hour, {10 * 60, 11 * 60}},
        {ChimeInterval::HalfHour, {10 * 60, 10 * 60 + 30, 11 * 60}},
        {std::nullopt, {}},
    };
    for (const Case& c : cases) {
        Harness h({1985, 1, 1, 9, 59, 50, 0});
        testing::startedLikeTheProgram(h);
        h.app.clockState.chime = c.interval;
        idleInMainLoop(h, 61 * 60 * 1000);
        ASSERT_EQ(h.bells(), 5 * static_cast<int>(c.minutes.size())) << c.minutes.size();
        for (std::size_t i = 0; i < c.minutes.size(); ++i) {
            EXPECT_EQ(minuteOfDay(h.terminal.bellTimes[i * 5]), c.minutes[i]) << i;
            EXPECT_EQ(minuteOfDay(h.terminal.bellTimes[i * 5 + 4]), c.minutes[i]) << i;
        }
    }
}

TEST(Chime, AtMidnightInThePollOfTheRollOver) {
    Harness h({1985, 1, 1, 23, 59, 50, 0});
    testing::startedLikeTheProgram(h);
    h.app.clockState.chime = ChimeInterval::Hour;
    idleInMainLoop(h, 20000);
    EXPECT_EQ(h.bells(), 5);
    EXPECT_EQ(h.app.clockState.today.day, 2);
}

TEST(RollOver, TodayBecomesTheClocksDate) {
    struct Case {
        int year, month, day;
        int nextYear, nextMonth, nextDay;
    };
    const Case cases[] = {
        {1985, 1, 31, 1985, 2, 1}, {1985, 2, 28, 1985, 3, 1},  {2000, 2, 28, 2000, 2, 29},
        {1900, 2, 28, 1900, 3, 1}, {1985, 12, 31, 1986, 1, 1}, {1985, 6, 14, 1985, 6, 15},
    };
    for (const Case& c : cases) {
        Harness h({c.year, c.month, c.day, 23, 59, 50, 0});
        testing::startedLikeTheProgram(h);
        const CalendarView& view = h.app.calendar.view;
        ClockState& clock = h.app.clockState;
        clock.alarm = 23 * 60 + 59 + 1;  // no minute of the day: never due
        clock.appointmentAlarms[4] = alarmAt(600);
        idleInMainLoop(h, 15000);
        EXPECT_EQ(clock.today, (CalendarDate{c.nextYear, c.nextMonth, c.nextDay}))
            << c.year << "-" << c.month << "-" << c.day;
        // The selected date and the appointments' month stay.
        EXPECT_EQ(view.selected.day, c.day);
        EXPECT_EQ(view.selected.month, c.month);
        EXPECT_EQ(view.selected.year, c.year);
        EXPECT_TRUE(allSpent(clock));
    }
}

TEST(RollOver, RedrawsTodaysDateLinesAndLeavesTheSelectedDay) {
    Harness h({1985, 1, 31, 23, 59, 50, 0});
    testing::startedLikeTheProgram(h);
    EXPECT_EQ(h.text(3, 41, 21), "      Thursday       ");
    idleInMainLoop(h, 15000);
    EXPECT_EQ(h.text(3, 41, 21), "       Friday        ");
    EXPECT_EQ(h.text(4, 41, 21), "   February 1,1985   ");
    EXPECT_EQ(h.text(5, 45, 11), "12:00:05 AM");
    EXPECT_EQ(h.text(9, 28, 24), "Thursday January 31,1985");
    EXPECT_EQ(h.attrRow(6).substr(13, 2), "RR");  // the 31st stays marked
}

TEST(RollOver, StartInTheFirstMinuteKeepsTheDateReadAtStartUp) {
    Harness h({1985, 3, 10, 0, 0, 30, 0});
    testing::startedLikeTheProgram(h);
    h.app.clockState.alarm = 0;  // midnight
    idleInMainLoop(h, 120000);
    EXPECT_EQ(h.app.clockState.today, (CalendarDate{1985, 3, 10}));
    EXPECT_EQ(h.bells(), 0);
    EXPECT_FALSE(h.app.clockState.midnightHandled);  // false again once minute 0 is over
}

TEST(RollOver, MidnightPassedInsideAnotherKeyWaitGivesTheNewDateAtTheNextIdlePoll) {
    Harness h({1985, 1, 31, 23, 58, 0, 0});
    testing::startedLikeTheProgram(h);
    ClockState& clock = h.app.clockState;
    clock.alarm = 10 * 60;
    clock.appointmentAlarms[0] = alarmAt(8 * 60);
    // The note pad reads its keys itself: five minutes go by unpolled.
    h.idle(5 * 60 * 1000).keys({key::Esc});
    ASSERT_TRUE(h.drive([](App& app) { app.con.readKey(); }));
    EXPECT_EQ(clock.today.day, 31);

    idleInMainLoop(h, 1000);
    EXPECT_EQ(clock.today, (CalendarDate{1985, 2, 1}));
    EXPECT_TRUE(allSpent(clock));

    idleInMainLoop(h, 11 * 60 * 60 * 1000);  // to 11:03: neither alarm sounds
    EXPECT_EQ(h.bells(), 0);
    EXPECT_EQ(clock.today.day, 1);
}

TEST(RollOver, AlarmAtMidnightIsTakenByTheRollOver) {
    Harness h({1985, 1, 1, 23, 59, 50, 0});
    testing::startedLikeTheProgram(h);
    h.app.clockState.alarm = 0;
    idleInMainLoop(h, 120000);
    EXPECT_EQ(h.bells(), 0);
    EXPECT_EQ(h.app.clockState.today.day, 2);
}

// The clock runs on past December 31, 9999, but the calendar's date stands on its last day:
// the TODAY box keeps it, midnight spends the alarms once (later polls leave the schedule
// and its bar alone), and neither F3 nor Reset Date with Enter alone takes a date past it.
TEST(RollOver, PastTheCalendarsLastDayTheDateStandsStill) {
    Harness h({9999, 12, 31, 23, 59, 50, 0});
    h.dir.write("Dec9999apt.dat", testing::record(testing::recordIndex(31, 3), "Last party"));
    h.keys({key::Enter, key::F1}).idle(20 * 1000);
    h.keys({key::Space, key::Space}).idle(2 * 60 * 1000);
    ASSERT_EQ(h.run(), -1);
    const CalendarView& view = h.app.calendar.view;
    EXPECT_EQ(h.text(5, 45, 11), "12:02:10 AM");
    EXPECT_EQ(h.text(3, 41, 21), "       Friday        ");
    EXPECT_EQ(h.text(4, 41, 21), "  December 31,9999   ");
    const ClockState& clock = h.app.clockState;
    EXPECT_EQ(clock.today.year, 9999);
    EXPECT_TRUE(allSpent(clock));
    EXPECT_FALSE(clock.midnightHandled);
    EXPECT_EQ(view.slot, 3);
    EXPECT_EQ(h.attrRow(13).substr(7, 32), std::string(32, 'R'));
    EXPECT_EQ(h.text(13, 7, 10), "Last party");
    EXPECT_EQ(h.bells(), 0);

    // On from there as the main loop hands out keys: F1 and F3 in calendar mode, then
    // Reset Date kept with Enter.
    h.keys({key::F1, key::F3, key::F10, key::F3, key::F1}).type("\r");
    EXPECT_EQ(testing::resume(h), -1);
    EXPECT_EQ(h.app.mode, mode::Time);
    EXPECT_EQ(view.selected.year, 9999);
    EXPECT_EQ(view.selected.month, 12);
    EXPECT_EQ(view.selected.day, 31);
    EXPECT_EQ(clock.today.year, 9999);
    EXPECT_EQ(h.text(4, 41, 21), "  December 31,9999   ");
    EXPECT_EQ(h.text(13, 7, 10), "Last party");
}

TEST(Alarm, NoIdleWorkWhileAnotherKeyWaitWaits) {
    Harness h({1985, 1, 1, 9, 0, 0, 0});
    testing::startedLikeTheProgram(h);
    h.app.clockState.alarm = 9 * 60 + 1;
    showClock(h.app.con);
    h.idle(120000).keys({key::Esc});
    ASSERT_TRUE(h.drive([](App& app) { app.con.readKey(); }));
    EXPECT_EQ(h.text(5, 45, 11), " 9:00:00 AM");  // the clock stood still
    idleInMainLoop(h, 500);
    EXPECT_EQ(h.bells(), 0);  // its minute went by unpolled
    EXPECT_EQ(h.text(5, 45, 11), " 9:02:00 AM");
}

}  // namespace
}  // namespace korvelda
