/*
 * Drives the clock's part of the program with scripted keys and compares the clock state, the
 * 80-column screen, the cursor and the bell count with what each script should leave. Most tests
 * build a Harness, bring up the time mode screen, queue the typed answer and then hand over the
 * function key that opens the question reading it. Where the script ends too early the question is
 * still standing, and the test looks at it half answered. Other tests call the parsing and state
 * functions directly, with no screen. Cases in a table each get fresh state, so no case sees what
 * an earlier one left.
 */
#include "clock/time_mode.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calendar/month_file.hpp"
#include "calendar/month_view.hpp"
#include "clock/today_box.hpp"
#include "clock_fixture.hpp"
#include "core/month.hpp"
#include "support/records.hpp"

namespace korvelda {
using namespace korvelda::app;
using namespace korvelda::clock;
using namespace korvelda::calendar;
namespace {

using testing::Harness;
using testing::record;
using testing::records;
using testing::timeModeScreen;

// Hands one key to the main loop's one step in time mode, with the keys scripted so far for
// what it asks (a typed answer or a question the main loop feeds goes on through its steps
// until it ends); false when the script ran out.
bool command(Harness& h, KeyCode key) {
    // Both steps run inside one drive, so a script that runs out in either of them gives false.
    // The screen and the state then stay as they were at that point, which is how tests look at a
    // question in mid-entry.
    return h.drive([key](App& app) {
        handleMainLoopKey(app, key);
        testing::answerOpenQuestions(app);
    });
}

// Fills an expected row up to its full 80 columns, so that characters left over beside the text
// fail the comparison too: the first legend line has 63 characters and takes blank(17).
std::string blank(int n) { return std::string(n, ' '); }

TEST(TimeMode, LegendAndKeysOutsideItBeep) {
    Harness h;
    timeModeScreen(h);
    EXPECT_EQ(h.row(23),
              " <F1> Reset Date   <F3> Set Alarm   <F5> Set Appointment Alarms" + blank(17));
    EXPECT_EQ(h.row(24), " <F2> Reset Time   <F4> Set Chime   <F10> Menu" + blank(34));
    // One beep for each of these five keys adds up to the five bells checked below, and the mode
    // must not change on the way.
    for (KeyCode k : {key::F6, key::F9, key::Enter, KeyCode{'a'}, key::Up}) {
        ASSERT_TRUE(command(h, k));
    }
    EXPECT_EQ(h.bells(), 5);
    EXPECT_EQ(h.app.mode, mode::Time);
    ASSERT_TRUE(command(h, key::F10));
    EXPECT_EQ(h.app.mode, mode::MainMenu);
    EXPECT_EQ(h.row(23).substr(0, 15), " <F1> Calendar ");
}

// A refused time ends the question after one beep instead of asking again: "1230pm" and Enter is
// the whole script, and command still returns true. The alarm set before must survive that.
TEST(SetAlarm, TypedTimes) {
    struct Case {
        const char* typed;
        int minute;  // -1: the alarm stays as it was (1234)
        int bells;
    };
    // The minute is hour * 60 + minute, with 12 hours added for an afternoon mark: 10:15pm is 22 *
    // 60 + 15 = 1335. An hour of 12 counts as 0 before the mark is applied, so 12:30pm is 750 and
    // a bare 12:00 is 0. Counted from 0, the p is at place 4 in "1:30pm" and at place 5 in
    // "10:15pm"; at place 6 it has no effect, and "10:30 pm" gives 630.
    const Case cases[] = {
        {"1:30pm\r", 810, 0},     {"10:15pm\r", 1335, 0},
        {"9:05am\r", 545, 0},     {"12:30pm\r", 750, 0},
        {"12:30am\r", 30, 0},     {"12:00\r", 0, 0},
        {"1:30 pm\r", 810, 0},     // the p at place 5
        {"10:30 pm\r", 630, 0},    // the p at place 6 is no afternoon mark
        {"1:30PM\r", 90, 0},       // only a small p counts
        {"13:45\r", 825, 0},       // taken as typed
        {"1:30pm\b\b\r", 90, 0},   // an erased p is gone
        {"10:15pm12\r", 1335, 1},  // the ninth key is refused
        {"1230pm\r", -1, 1},      {"1:3pm\r", -1, 1},
        {"a1:30\r", -1, 1},       {"\r", -1, 1},
        {"9:05am\x1b", -1, 0},  // Esc keeps the alarm
    };
    for (const Case& c : cases) {
        Harness h;
        timeModeScreen(h);
        // 1234 is none of the minutes expected in the table, so an alarm that was wrongly
        // overwritten cannot pass for one that was kept.
        h.app.clockState.alarm = 1234;
        // The answer has to be queued before command hands over F3, because the question reads it
        // during that same call.
        h.type(c.typed);
        ASSERT_TRUE(command(h, key::F3)) << c.typed;
        EXPECT_EQ(h.app.clockState.alarm, c.minute < 0 ? 1234 : c.minute) << c.typed;
        EXPECT_EQ(h.bells(), c.bells) << c.typed;
        // The question's stretch of row 8, from column 25 to the right edge, is wiped however the
        // question ended: set, refused or left with Esc.
        EXPECT_EQ(h.text(8, 25, 55), blank(55)) << c.typed;
        EXPECT_FALSE(h.app.cs.cursorVisible) << c.typed;
    }
}

TEST(SetAlarm, QuestionAndEchoOnRowEightWithTheCursorShown) {
    Harness h;
    timeModeScreen(h);
    h.type("10:3");
    EXPECT_FALSE(command(h, key::F3));  // still waiting for keys
    EXPECT_EQ(h.row(8), blank(25) + "Set ALARM for (HH:MMam/pm) 10:3" + blank(24));
    EXPECT_TRUE(h.app.cs.cursorVisible);
    EXPECT_EQ(h.app.cs.cursorRow, 8);
    // 25 columns of margin, 27 characters of question with its closing space and 4 typed
    // characters put the cursor at column 56, just behind the echo.
    EXPECT_EQ(h.app.cs.cursorColumn, 56);
}

TEST(SetChime, Answers) {
    struct Case {
        const char* typed;
        // Empty when no chime gets set; the harness starts without one, so these cases show that
        // nothing was stored.
        std::optional<ChimeInterval> interval;
        int bells;
    };
    constexpr ChimeInterval kHour = ChimeInterval::Hour, kHalfHour = ChimeInterval::HalfHour;
    // Unlike the alarm, a wrong answer asks again, so "ho" and Enter needs a following Esc to
    // finish. The new round starts empty: in "o\rhh\r" the first o is not carried over, and hh
    // gives the half hour. A letter that does not fit takes back the one before it without a beep,
    // while a third letter after a full answer beeps and leaves the answer alone.
    const Case cases[] = {
        {"oh\r", kHour, 0},
        {"OH\r", kHour, 0},
        {"hh\r", kHalfHour, 0},
        {"hH\r", kHalfHour, 0},
        {"ohh\r", kHour, 1},  // no room for a third letter
        {"ox\x1b", std::nullopt, 0},
        {"ho\r\x1b", std::nullopt, 1},  // a wrong answer: a beep and the question again
        {"o\rhh\r", kHalfHour, 1},
        {"oxhh\r", kHalfHour, 0},  // x took the o back
        {"oh\x1b", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        Harness h;
        timeModeScreen(h);
        h.type(c.typed);
        ASSERT_TRUE(command(h, key::F4)) << c.typed;
        EXPECT_EQ(h.app.clockState.chime, c.interval) << c.typed;
        EXPECT_EQ(h.bells(), c.bells) << c.typed;
        EXPECT_EQ(h.text(8, 25, 55), blank(55)) << c.typed;
        EXPECT_FALSE(h.app.cs.cursorVisible) << c.typed;
    }
}

TEST(SetChime, SmallLettersEchoedAsTypedAndAnOtherKeyTakesOneBack) {
    Harness h;
    timeModeScreen(h);
    h.type("oh");
    EXPECT_FALSE(command(h, key::F4));
    // Case is ignored when the answer is judged, yet the echo keeps the letters as they were
    // typed.
    EXPECT_EQ(h.row(8), blank(25) + "Chime On Hour(OH) or Half Hour(HH) oh" + blank(18));
    Harness x;
    timeModeScreen(x);
    x.type("ox");
    EXPECT_FALSE(command(x, key::F4));
    // The answer begins at column 25 + 35 = 60. After "ox" it is empty again, so both the echo is
    // blank and the cursor is back at that column.
    EXPECT_EQ(x.text(8, 60, 20), blank(20));
    EXPECT_EQ(x.app.cs.cursorColumn, 60);
}

// Without a screen: what an ended answer does to the clock's state. Only Enter sets, and only
// the characters typed count (the answer's later bytes are stale ones an erase left).
TEST(TimeModeAnswers, SetTheAlarmAndTheChimeOrSayWhyNot) {
    // The bytes behind the typed characters are value-initialised. The copy does not check for
    // room, so the text must fit into a LineAnswer.
    auto answer = [](std::string_view typed) {
        LineAnswer a{};
        std::copy(typed.begin(), typed.end(), a.begin());
        return a;
    };
    // The same bytes serve with different counts: 6 reads "9:05pm", 4 reads "9:05" and 3 reads
    // "9:0".
    const LineAnswer stale = answer("9:05pm");
    struct Case {
        const char* what;
        LineResult end;
        LineAnswer typed;
        Answer alarm;                 // setAlarm's result
        std::optional<int> alarmSet;  // the alarm after it (1234 before)
        Answer chime;                 // setChime's result on the same answer
    };
    // With count 6 the p is part of the answer and gives 21 * 60 + 5 = 1265. With count 4 the p is
    // still in the buffer but must be ignored, which gives 545. Esc keeps the alarm even though
    // the buffer holds a complete time.
    const Case cases[] = {
        {"a time", {LineEnd::Enter, 6}, stale, Answer::Set, 21 * 60 + 5, Answer::Refused},
        {"the p erased", {LineEnd::Enter, 4}, stale, Answer::Set, 9 * 60 + 5, Answer::Refused},
        {"no time", {LineEnd::Enter, 3}, stale, Answer::Refused, 1234, Answer::Refused},
        {"Esc", {LineEnd::Esc, 6}, stale, Answer::Kept, 1234, Answer::Kept},
        {"OH", {LineEnd::Enter, 2}, answer("OH"), Answer::Refused, 1234, Answer::Set},
    };
    for (const Case& c : cases) {
        ClockState clock;
        clock.alarm = 1234;
        EXPECT_EQ(setAlarm(clock, c.end, c.typed), c.alarm) << c.what;
        EXPECT_EQ(clock.alarm, c.alarmSet) << c.what;
        // The same answer goes to both functions on one clock. No row is valid for both, so a time
        // must not set a chime and OH must not move the alarm.
        EXPECT_EQ(setChime(clock, c.end, c.typed), c.chime) << c.what;
        EXPECT_EQ(clock.chime,
                  c.chime == Answer::Set ? std::optional(ChimeInterval::Hour) : std::nullopt)
            << c.what;
    }
}

// Without a screen: Set Appointment Alarms' questions select today's day while they stand
// and give back the day selected before; what each step leaves to be shown again.
TEST(AppointmentAlarmQuestions, SelectTodayWhileTheyStandThenGiveBackTheDay) {
    struct Case {
        const char* what;
        CalendarDate onView;  // the selected date before the questions
        // What opening and closing the questions report as needing to be shown again. The two
        // differ: after a move to another day, opening asks for the selected day and closing for
        // the month grid.
        QuestionsScreen opened, closed;
        int dayDuring;
    };
    const Case cases[] = {
        {"today selected", {1985, 3, 14}, QuestionsScreen::AsItIs, QuestionsScreen::AsItIs, 14},
        {"another day", {1985, 3, 2}, QuestionsScreen::SelectedDay, QuestionsScreen::MonthGrid, 14},
        {"no day 31 in November",
         {1985, 11, 2},
         QuestionsScreen::NoDay,
         QuestionsScreen::SelectedDay,
         2},
    };
    for (const Case& c : cases) {
        ClockState clock;
        // For the November row today is December 31st, otherwise March 14th. Only the day number
        // is carried into the month on view, so 14 can be selected in March while 31 has no place
        // in November.
        clock.today = {1985, c.onView.month == 11 ? 12 : 3, c.onView.month == 11 ? 31 : 14};
        // An alarm from an earlier round; opening the questions must clear it before any answer is
        // given.
        clock.appointmentAlarms[4] = AppointmentAlarm{.minute = 600};
        CalendarView view;
        view.selected = c.onView;
        view.slot = 5;
        view.scheduleStale = false;
        std::optional<AppointmentAlarmQuestions> questions;
        EXPECT_EQ(openAppointmentAlarms(clock, view, questions), c.opened) << c.what;
        EXPECT_TRUE(questions) << c.what;
        EXPECT_EQ(view.selected.day, c.dayDuring) << c.what;
        EXPECT_EQ(clock.appointmentAlarms[4], std::nullopt) << c.what;
        // Only a real change of day puts the slot back to 1 and marks the schedule stale. With
        // today already selected, or with no such day in the month, slot 5 and the schedule flag
        // stay as they were.
        const bool moved = c.opened == QuestionsScreen::SelectedDay;
        EXPECT_EQ(view.slot, moved ? 1 : 5) << c.what;
        EXPECT_EQ(view.scheduleStale, moved) << c.what;

        view.scheduleStale = false;  // as the schedule's painter leaves it
        EXPECT_EQ(closeAppointmentAlarms(clock, view, questions), c.closed) << c.what;
        EXPECT_FALSE(questions) << c.what;
        EXPECT_EQ(view.selected, c.onView) << c.what;
        // In the November row the selected date never moved, but the schedule still has to be
        // painted again on closing, because during the questions no day was shown.
        EXPECT_EQ(view.scheduleStale, c.closed != QuestionsScreen::AsItIs) << c.what;
    }
}

// The appointment alarms in force: the slot (0 for 8:00) and the minute of each.
using SlotMinutes = std::vector<std::pair<int, int>>;
// The array counts slots from 0 while the records count from 1, so the appointment stored as slot
// 14 comes out here as 13. The result is in slot order, which lets tests compare whole lists.
SlotMinutes appointmentAlarms(const Harness& h) {
    SlotMinutes alarms;
    for (int s = 0; s < kSlotsPerDay; ++s) {
        const auto& a = h.app.clockState.appointmentAlarms[static_cast<std::size_t>(s)];
        if (a) alarms.emplace_back(s, a->minute);
    }
    return alarms;
}

// Today (1 January 1985) has appointments at 8:00 and 2:30 (slots 1 and 14).
void withTwoAppointments(Harness& h) {
    // The month file is written before the program starts, so that the month shown at the start
    // already holds the appointments.
    h.dir.write("Jan85apt.dat", records({record(testing::recordIndex(1, 1), "Breakfast with Ada"),
                                         record(testing::recordIndex(1, 14), "Dentist")}));
    timeModeScreen(h);
}

TEST(AppointmentAlarms, AllWithOneLeadTime) {
    struct Case {
        const char* typed;
        int first, second;
    };
    // The lead time is taken from 480 (8:00) and 870 (2:30 in the afternoon): y10 gives 470 and
    // 860. "Y157" has no Enter: 15 is kept, the 7 only ends the entry, and the alarms are 465 and
    // 855. In "y1\b7" the 1 is erased and the lead is 7; the minus in "y-5" is dropped.
    const Case cases[] = {
        {"y10\r", 470, 860}, {"Y157", 465, 855},  // the third key ends the entry unseen
        {"y\r", 480, 870},                        // Enter before any digit: no lead
        {"y5\r", 475, 865},  {"y1\b7\r", 473, 863},
        {"y-5\r", 475, 865}, {"?y10\r", 470, 860},  // a key that is no answer asks again
    };
    for (const Case& c : cases) {
        Harness h;
        withTwoAppointments(h);
        h.type(c.typed);
        ASSERT_TRUE(command(h, key::F5)) << c.typed;
        EXPECT_EQ(appointmentAlarms(h), (SlotMinutes{{0, c.first}, {13, c.second}})) << c.typed;
        EXPECT_EQ(h.text(8, 25, 55), blank(55)) << c.typed;
        EXPECT_FALSE(h.app.cs.cursorVisible) << c.typed;
    }
}

TEST(AppointmentAlarms, LeadTimeQuestionAndEcho) {
    Harness h;
    withTwoAppointments(h);
    h.type("y1");
    EXPECT_FALSE(command(h, key::F5));
    EXPECT_EQ(h.row(8),
              blank(25) + "Set alarm for 0 to 15 minutes before appointments: 1" + blank(3));
    // 25 + 51 characters of question + 1 digit = 77.
    EXPECT_EQ(h.app.cs.cursorColumn, 77);
}

TEST(AppointmentAlarms, OneAtATimeBlinksTheTextAndRestoresIt) {
    Harness h;
    withTwoAppointments(h);
    h.type("n");
    EXPECT_FALSE(command(h, key::F5));
    EXPECT_EQ(h.row(8), blank(25) + "Set alarm for  8:00 appointment (Y/N) ?" + blank(16));
    // The n turns down one lead time for all, so the first appointment is asked about, and its
    // text on the schedule blinks as long as that question stands.
    EXPECT_EQ(h.attrRow(11).substr(7, 32), std::string(32, 'B'));
    EXPECT_TRUE(h.app.cs.cursorVisible);

    Harness all;
    withTwoAppointments(all);
    // The first n chooses asking one by one; the last answer gives 870 - 3 = 867.
    all.type("nqny3\r");  // q is ignored; no for 8:00, yes with 3 minutes for 2:30
    ASSERT_TRUE(command(all, key::F5));
    EXPECT_EQ(appointmentAlarms(all), (SlotMinutes{{13, 867}}));
    EXPECT_EQ(all.attrRow(11).substr(7, 32), std::string(32, 'R'));  // slot 1 carries the bar
    // Slot 14 stands in the right half of the schedule, at row 13. Its text must be back to the
    // normal attribute after its own question.
    EXPECT_EQ(all.attrRow(13).substr(46, 32), std::string(32, '.'));
    EXPECT_EQ(all.text(13, 46, 7), "Dentist");
    EXPECT_EQ(all.text(8, 25, 55), blank(55));
    EXPECT_FALSE(all.app.cs.cursorVisible);
    EXPECT_EQ(all.bells(), 0);
}

TEST(AppointmentAlarms, AnswersThatStoreNothing) {
    struct Case {
        const char* typed;
        std::size_t count;
    };
    // The earlier alarm placed below is not counted in any row, so the old alarms are gone even
    // when Esc comes at the very first question. In "ny4\r\x1b" the 8:00 alarm is stored as soon
    // as its lead time is entered, and the Esc at 2:30 does not take it back.
    const Case cases[] = {
        {"nnn", 0},        // no to every appointment
        {"\x1b", 0},       // Esc at the first question
        {"y\x1b", 0},      // Esc at the lead time
        {"ny4\r\x1b", 1},  // Esc after one alarm: that one stays
        {"n\x1b", 0},
    };
    for (const Case& c : cases) {
        Harness h;
        withTwoAppointments(h);
        // This slot has no appointment, so only clearing the old alarms can remove it.
        h.app.clockState.appointmentAlarms[5] = AppointmentAlarm{.minute = 100};
        h.type(c.typed);
        ASSERT_TRUE(command(h, key::F5)) << c.typed;
        EXPECT_EQ(appointmentAlarms(h).size(), c.count) << c.typed;
        EXPECT_EQ(h.text(8, 25, 55), blank(55)) << c.typed;
        EXPECT_FALSE(h.app.cs.cursorVisible) << c.typed;
        // Nothing is left blinking.
        EXPECT_EQ(h.attrRow(13).substr(46, 32), std::string(32, '.')) << c.typed;
        EXPECT_EQ(h.attrRow(11).substr(7, 32), std::string(32, 'R')) << c.typed;
    }
}

TEST(AppointmentAlarms, ADayWithoutAppointments) {
    // With nothing to ask about, the n ends the questions by itself; no further key is needed.
    for (const char* typed : {"y5\r", "n"}) {
        Harness h;
        timeModeScreen(h);
        h.type(typed);
        ASSERT_TRUE(command(h, key::F5)) << typed;
        EXPECT_EQ(appointmentAlarms(h), SlotMinutes{}) << typed;
    }
}

TEST(AppointmentAlarms, AskAboutTodayWhenAnotherDayIsSelected) {
    Harness h;
    withTwoAppointments(h);
    // markDay works on the day selected in the view, so the old mark has to be taken off before
    // the selection changes and the new one set afterwards.
    markDay(h.app.con, h.app.calendar.view, attr::Normal);
    h.app.calendar.view.selected.day = 5;
    markDay(h.app.con, h.app.calendar.view, attr::Reverse);
    h.type("n");
    EXPECT_FALSE(command(h, key::F5));
    // While the questions stand, the heading and the schedule belong to today, although the 5th
    // was selected when they opened.
    EXPECT_EQ(h.text(9, 29, 22), "Tuesday January 1,1985");
    EXPECT_EQ(h.text(11, 7, 18), "Breakfast with Ada");

    Harness after;
    withTwoAppointments(after);
    // The selection is changed without marking the 5th by hand, so its mark checked below can only
    // come from the end of the questions.
    after.app.calendar.view.selected.day = 5;
    after.type("nnn");
    ASSERT_TRUE(command(after, key::F5));
    EXPECT_EQ(after.app.calendar.view.selected.day, 5);
    EXPECT_EQ(after.attrRow(2).substr(19, 2), "RR");  // the 5th is marked again
    EXPECT_EQ(after.attrRow(2).substr(10, 2), "..");  // the 1st is not
}

// Today is October 31st with November on view: the month has no day of today's number. Its
// records in the file are no appointments: nothing is asked about them or stored, and no
// heading shows a November 31st; the selected day comes back afterwards.
TEST(AppointmentAlarms, TodaysNumberPastTheEndOfTheMonthOnViewIsADayWithoutAppointments) {
    // Goes through the menu into the calendar, moves from October on to November and returns by
    // the menu to time mode. The selected 31st becomes the 30th on the way. The file also has
    // records at the places of a day 31, which must never be taken for appointments.
    auto novemberOnView = [](Harness& h) {
        h.dir.write("Nov2026apt.dat", records({record(testing::recordIndex(30, 2), "Dentist"),
                                               record(testing::recordIndex(31, 1), "Not a day"),
                                               record(testing::recordIndex(31, 14), "Not a day")}));
        h.keys({key::Enter, key::F1, key::F2, key::F10, key::F3});
        ASSERT_EQ(h.run(), -1);
        ASSERT_EQ(h.app.calendar.view.selected.day, 30);
        // An alarm left from before, which each of the answers below must clear even though there
        // is no day to ask about.
        h.app.clockState.appointmentAlarms[5] = AppointmentAlarm{.minute = 600};
    };
    for (const char* typed : {"y5\r", "n", "y\r", "\x1b"}) {
        Harness h({2026, 10, 31, 10, 0, 0, 0});
        novemberOnView(h);
        std::string grid;
        // Text and attributes of the month grid are kept together, so that a day mark that moved
        // is noticed as well as a changed number.
        for (int r = 0; r <= 8; ++r) grid += h.text(r, 0, 22) + h.attrRow(r).substr(0, 22);
        h.type(typed);
        ASSERT_TRUE(command(h, key::F5)) << typed;
        EXPECT_EQ(appointmentAlarms(h), SlotMinutes{}) << typed;
        EXPECT_EQ(h.bells(), 0) << typed;
        EXPECT_EQ(h.app.calendar.view.selected.day, 30);
        EXPECT_EQ(h.text(9, 28, 23), "Monday November 30,2026") << typed;
        EXPECT_EQ(h.text(12, 7, 7), "Dentist") << typed;
        EXPECT_EQ(h.attrRow(11).substr(7, 32), std::string(32, 'R')) << typed;
        EXPECT_EQ(h.text(8, 25, 55), blank(55)) << typed;
        std::string after;
        for (int r = 0; r <= 8; ++r) after += h.text(r, 0, 22) + h.attrRow(r).substr(0, 22);
        EXPECT_EQ(after, grid) << typed;
    }

    // During the questions no day is on view: a blank heading over an empty panel.
    Harness h({2026, 10, 31, 10, 0, 0, 0});
    novemberOnView(h);
    // Stops at the lead time question, which is asked even though the month has no such day.
    h.type("y");
    EXPECT_FALSE(command(h, key::F5));
    EXPECT_EQ(h.text(8, 25, 51), "Set alarm for 0 to 15 minutes before appointments: ");
    EXPECT_EQ(h.text(9, 1, 79), blank(79));
    // The eleven rows hold both halves of the schedule. The bar on slot 1 has to be gone too, not
    // just the appointment texts.
    for (int r = 11; r <= 21; ++r) {
        EXPECT_EQ(h.text(r, 7, 32) + h.text(r, 46, 32), blank(64)) << r;
        EXPECT_EQ(h.attrRow(r).substr(7, 32), std::string(32, '.')) << r;
    }
}

TEST(ResetDate, AnswersOfTheDateDialogue) {
    struct Case {
        const char* text;
        bool valid;
        int year, month, day;
    };
    // A two-digit year from 80 up belongs to the 1900s and one below 80 to the 2000s, so 80 gives
    // 1980 and 79 gives 2079. One or three digits are refused. February 29th follows the leap year
    // rule for centuries: valid in 2000, not in 1900. The whole text must fit, so a trailing x
    // spoils an otherwise good date.
    const Case cases[] = {
        {"3-10-85", true, 1985, 3, 10},   {"03/10/1985", true, 1985, 3, 10},
        {"12.31.26", true, 2026, 12, 31}, {"2-29-00", true, 2000, 2, 29},
        {"1-1-80", true, 1980, 1, 1},     {"12-31-79", true, 2079, 12, 31},
        {"2-29-85", false, 0, 0, 0},      {"2-29-1900", false, 0, 0, 0},
        {"13-1-85", false, 0, 0, 0},      {"0-1-85", false, 0, 0, 0},
        {"1-32-85", false, 0, 0, 0},      {"1-1-5", false, 0, 0, 0},
        {"1-1-985", false, 0, 0, 0},      {"1-1", false, 0, 0, 0},
        {"1-1-85x", false, 0, 0, 0},      {"a-1-85", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<CalendarDate> date = parseDateAnswer(c.text);
        // An ASSERT, because the lines below read the date and must not be reached with an empty
        // result that should have held one.
        ASSERT_EQ(date.has_value(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(*date, (CalendarDate{c.year, c.month, c.day})) << c.text;
        }
    }
}

TEST(ResetTime, AnswersOfTheTimeDialogue) {
    struct Case {
        const char* text;
        bool valid;
        int hour, minute, second;
    };
    // The hour may have one digit, but minutes and seconds need two: 9:05:07 is valid while 9:5
    // and 9:05:7 are not. The am and pm marks of the alarm question are not accepted here.
    const Case cases[] = {
        {"16:05", true, 16, 5, 0},      {"9:05:07", true, 9, 5, 7}, {"0:00", true, 0, 0, 0},
        {"23:59:59", true, 23, 59, 59}, {"24:00", false, 0, 0, 0},  {"9:60", false, 0, 0, 0},
        {"9:5", false, 0, 0, 0},        {"9", false, 0, 0, 0},      {"9:05:7", false, 0, 0, 0},
        {"9:05pm", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<TimeOfDay> time = parseTimeAnswer(c.text);
        ASSERT_EQ(time.has_value(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(*time, (TimeOfDay{c.hour, c.minute, c.second})) << c.text;
        }
    }
}

TEST(ResetDate, AnInvalidAnswerAsksAgain) {
    Harness h({2026, 12, 31, 16, 5, 19, 0});
    timeModeScreen(h);
    h.type("13-45-26\r");
    EXPECT_FALSE(command(h, key::F1));
    EXPECT_EQ(h.row(12), "Current date is Thu 12-31-2026" + blank(50));
    EXPECT_EQ(h.row(13), "Enter new date (mm-dd-yy): 13-45-26" + blank(45));
    EXPECT_EQ(h.row(14), "Invalid date" + blank(68));
    // The dialogue goes on downwards: the wrong entry and its message stay visible, and the new
    // question takes the next row.
    EXPECT_EQ(h.row(15), "Enter new date (mm-dd-yy): " + blank(53));
    EXPECT_TRUE(h.app.cs.cursorVisible);
    EXPECT_EQ(h.app.cs.cursorRow, 15);
    EXPECT_EQ(h.app.cs.cursorColumn, 27);
    // The dialogue has the screen to itself, so nothing of the calendar may remain above it.
    for (int r = 0; r < 12; ++r) EXPECT_EQ(h.row(r), blank(80)) << r;
}

TEST(ResetDate, ToAnotherMonthSavesTheOldOneAndShowsTheNewWithTodaysDate) {
    Harness h;
    h.dir.write("Mar85apt.dat", records({record(testing::recordIndex(10, 3), "Tax return")}));
    timeModeScreen(h);
    // An appointment typed today, not yet saved.
    testing::putAppointment(h.app, 1, 2, "Call the bank");
    // The appointment was put straight into the month, so the change has to be flagged by hand for
    // the month to be saved.
    h.app.calendar.view.changed = 1;

    h.type("3-10-85\r");
    ASSERT_TRUE(command(h, key::F1));
    const CalendarView& view = h.app.calendar.view;
    // The old month must reach its own file before the new one takes its place, or the unsaved
    // appointment would be lost.
    EXPECT_EQ(h.dir.read("Jan85apt.dat"),
              records({record(testing::recordIndex(1, 2), "Call the bank")}));
    // Day, month and year are packed into one number, 10 * 10000 + 3 * 100 + 85 = 100385, so that
    // one comparison covers all three.
    EXPECT_EQ(view.selected.day * 10000 + view.selected.month * 100 + view.selected.year % 100,
              100385);
    const CalendarDate& today = h.app.clockState.today;
    EXPECT_EQ(today.day * 10000 + today.month * 100 + today.year % 100, 100385);
    const LocalTime t = h.app.clock.now();
    // The clock itself has moved to the new date, not only the view and the stored today.
    EXPECT_EQ(t.year * 10000 + t.month * 100 + t.day, 19850310);
    EXPECT_EQ(t.hour, 9);  // the time of day runs on
    EXPECT_EQ(h.text(3, 41, 21), "       Sunday        ");
    EXPECT_EQ(h.text(4, 41, 21), "    March 10,1985    ");
    EXPECT_EQ(h.text(5, 45, 11), " 9:00:00 AM");
    EXPECT_EQ(h.text(9, 30, 20), "Sunday March 10,1985");
    EXPECT_EQ(h.text(13, 7, 10), "Tax return");
    EXPECT_EQ(h.text(0, 40, 1), "\xC9");
    EXPECT_EQ(h.row(23).substr(0, 17), " <F1> Reset Date ");
    EXPECT_EQ(h.row(12).substr(0, 7), "  8:30 ");  // the dialogue is gone
    EXPECT_FALSE(h.app.cs.cursorVisible);
    // The 10th of March 1985 is a Sunday in the third week row.
    EXPECT_EQ(h.attrRow(4).substr(1, 2), "RR");
    EXPECT_EQ(h.text(4, 1, 2), "10");
}

TEST(ResetDate, EnterAloneKeepsTheDate) {
    Harness h;
    timeModeScreen(h);
    h.type("\r");
    ASSERT_TRUE(command(h, key::F1));
    // An empty answer must not adjust the clock at all, so its offset stays at zero.
    EXPECT_EQ(h.app.clock.offsetSeconds(), 0);
    EXPECT_EQ(h.text(4, 41, 21), "   January 1,1985    ");
}

TEST(ResetDate, AMonthThatCannotBeSavedStaysAndTheDateToo) {
    Harness h;
    timeModeScreen(h);
    h.dir.write("plain", {});
    // A plain file stands where the data directory should be, so writing a month below it fails.
    h.app.config.dataDir = h.dir.file("plain");  // a directory that cannot be
    // The store is built from the directory's name, so it is made anew after the setting changes.
    h.app.months = MonthStore(h.app.config.dataDir);
    testing::putAppointment(h.app, 1, 2, "Call the bank");
    h.app.calendar.view.changed = 1;

    h.type("3-10-85\r");
    ASSERT_TRUE(command(h, key::F1));
    EXPECT_EQ(h.text(8, 25, 24), "Cannot save Jan85apt.dat");
    EXPECT_EQ(h.bells(), 1);
    // The failed save stops the whole change: clock, month on view and appointment stay, and the
    // changed flag stays set so that the edit still counts as unsaved.
    EXPECT_EQ(h.app.clock.offsetSeconds(), 0);
    EXPECT_EQ(h.app.calendar.view.selected.month, 1);
    EXPECT_EQ(h.app.calendar.view.changed, 1);
    EXPECT_TRUE(testing::slotInUse(h.app, 1, 2));
    EXPECT_NE(h.row(12).substr(0, 15), "Current date is");

    // The message lasts until the next key.
    ASSERT_TRUE(command(h, key::Other));
    EXPECT_EQ(h.text(8, 25, 55), blank(55));
}

TEST(ResetTime, ChangesTheClockShownAndLaterReadings) {
    Harness h({2026, 12, 31, 16, 5, 19, 0});
    timeModeScreen(h);
    h.type("7:30:05\r");
    EXPECT_TRUE(command(h, key::F2));
    // No key is left, so the wait runs out of script and returns false; the clock box is checked
    // after that pass through the wait.
    EXPECT_FALSE(h.drive([](App& app) { waitForKey(app); }));
    EXPECT_EQ(h.text(5, 45, 11), " 7:30:05 AM");
    EXPECT_EQ(h.text(4, 41, 21), "  December 31,2026   ");
    EXPECT_EQ(h.row(23).substr(0, 17), " <F1> Reset Date ");
    EXPECT_FALSE(h.app.cs.cursorVisible);

    testing::idleInMainLoop(h, 4000);
    // Four seconds later the clock has gone from 7:30:05 to 7:30:09, so the new time runs on
    // instead of being shown once.
    EXPECT_EQ(h.text(5, 45, 11), " 7:30:09 AM");
}

TEST(ResetTime, DialogueShowsTheTimeAndAsksAgainAfterAWrongAnswer) {
    Harness h({2026, 12, 31, 16, 5, 19, 0});
    timeModeScreen(h);
    // The first entry is refused for its hour. In the second the backspace takes the 0 away and
    // leaves "9:", which puts the cursor at 16 + 2 = 18.
    h.type("25:00\r9:0\b");
    EXPECT_FALSE(command(h, key::F2));
    EXPECT_EQ(h.row(12), "Current time is 16:05:19.00" + blank(53));
    EXPECT_EQ(h.row(13), "Enter new time: 25:00" + blank(59));
    EXPECT_EQ(h.row(14), "Invalid time" + blank(68));
    EXPECT_EQ(h.row(15), "Enter new time: 9:" + blank(62));
    EXPECT_EQ(h.app.cs.cursorColumn, 18);
    EXPECT_TRUE(h.app.cs.cursorVisible);
}

TEST(TimeMode, AlarmSetThroughTheMenuRingsInTheMainLoop) {
    Harness h({1985, 1, 1, 9, 0, 0, 0});
    // The first F3 goes from the menu to time mode and the second opens the alarm question. The 70
    // seconds of waiting pass 9:01, and only then does F10 go back to the menu.
    h.keys({key::Enter, key::F3, key::F3}).type("9:01am\r").idle(70000).keys({key::F10});
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(h.bells(), 10);
    // The first beep must fall in minute 541 of the day, the minute that was set.
    EXPECT_EQ(testing::minuteOfDay(h.terminal.bellTimes.front()), 9 * 60 + 1);
    EXPECT_EQ(h.app.mode, mode::MainMenu);
    // 9:00:00 plus the 70 seconds waited is 9:01:10, and the two seconds of beeping make it
    // 9:01:12.
    EXPECT_EQ(h.text(5, 45, 11), " 9:01:12 AM");  // the beeps took two seconds
}

}  // namespace
}  // namespace korvelda
