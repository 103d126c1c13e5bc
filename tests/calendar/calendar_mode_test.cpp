/*
 * Drives calendar mode with scripted keys and checks the screen, the view's state and the month
 * files that come out. A screen test builds a Harness, queues keys and text on it, and calls
 * run(), which works through the script; then it reads rows, attributes and h.app. Where a test
 * has a second stage, it queues more keys and calls resume(h), which carries on with the same
 * program and its state. The CalendarKeys test instead calls the key functions directly on a
 * CalendarView or CalendarState. Month files are put on disk before run(), because the keys that
 * enter the calendar also load the current month.
 */
#include "calendar/calendar_mode.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <csignal>
#include <optional>

#include "calendar/calendar_fixture.hpp"

namespace korvelda {
using namespace korvelda::calendar;
namespace {

using testing::enterCalendar;
using testing::Harness;
using testing::monthFile;
using testing::padded;
using testing::resume;
using testing::slotInUse;
using testing::slotText;

// The selected-date heading without the blanks around it.
std::string heading(const Harness& h) {
    // Row 9 of the screen holds the heading, such as "Tuesday January 1,1985"; trimming it keeps
    // the tests independent of the column where the text begins.
    std::string r = h.row(9);
    const auto first = r.find_first_not_of(' ');
    const auto last = r.find_last_not_of(' ');
    // On a row of blanks both searches give npos, and substr(npos) would throw std::out_of_range,
    // so that case returns an empty string.
    return first == std::string::npos ? "" : r.substr(first, last - first + 1);
}

TEST(CalendarMode, F1ShowsTheCalendarLegend) {
    Harness h;
    enterCalendar(h);
    // run() gives -1 when the scripted keys are used up and the program would wait for more; an
    // ending signal gives 0, as AnEndingSignalWhileTypingSavesWhatWasTyped shows.
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(h.app.mode, mode::Calendar);
    EXPECT_EQ(h.row(23), padded(" <F1> Last Month  <F3> Today    <F5> Search  <DEL> Delete"
                                "  <CURSOR> Move Date",
                                80));
    EXPECT_EQ(h.row(24), padded(" <F2> Next Month  <F4> ? Month  <F10> Menu   <INS> Insert"
                                "  <SPACEBAR> Move Hour",
                                80));
}

TEST(CalendarMode, F10GoesBackToTheMainMenuWithoutSaving) {
    Harness h;
    enterCalendar(h).keys({key::Ins}).type("Dentist\r").keys({key::F10});
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(h.app.mode, mode::MainMenu);
    EXPECT_EQ(h.text(23, 1, 13), "<F1> Calendar");
    EXPECT_FALSE(h.dir.exists("Jan85apt.dat"));
    // The edit is still unsaved in memory after F10: the changed mark stays set and no file has
    // appeared.
    EXPECT_EQ(h.app.calendar.view.changed, 1);
}

TEST(CalendarMode, ArrowsWrapInsideTheMonth) {
    struct Case {
        int month, day;
        KeyCode key;
        int expected;
        const char* heading;
    };
    // Left and Right wrap between the first and last day. Up and Down keep the weekday: from
    // January 3, Up has no earlier Thursday and lands on the last one, 3 + 28 = 31; from January
    // 30, Down lands on 30 - 28 = 2. In a February of 28 days the jump is 21, so the 1st goes to
    // the 22nd and the 25th to the 4th.
    const Case cases[] = {
        {1, 31, key::Right, 1, "Tuesday January 1,1985"},
        {1, 1, key::Left, 31, "Thursday January 31,1985"},
        {1, 3, key::Up, 31, "Thursday January 31,1985"},
        {1, 30, key::Down, 2, "Wednesday January 2,1985"},
        {1, 10, key::Up, 3, "Thursday January 3,1985"},
        {1, 10, key::Down, 17, "Thursday January 17,1985"},
        {2, 1, key::Up, 22, "Friday February 22,1985"},
        {2, 25, key::Down, 4, "Monday February 4,1985"},
        {2, 28, key::Right, 1, "Friday February 1,1985"},
    };
    for (const Case& c : cases) {
        // The calendar opens on the clock's date, so starting the clock on the case's day selects
        // that day without further keys.
        Harness h({1985, c.month, c.day, 9, 0, 0, 0});
        enterCalendar(h).keys({c.key});
        EXPECT_EQ(h.run(), -1);
        EXPECT_EQ(h.app.calendar.view.selected.day, c.expected) << c.month << "/" << c.day;
        // The view remembers the day it came from, also when the move wrapped.
        EXPECT_EQ(h.app.calendar.view.previousDay, std::optional<int>(c.day));
        EXPECT_EQ(heading(h), c.heading);
        EXPECT_EQ(h.app.calendar.view.selected.month, c.month);
    }
}

// The keys' changes of the calendar's state, with no console: a leap February, whose wraps
// land on the 29th.
TEST(CalendarKeys, ChangeTheStateWithoutAScreen) {
    struct Case {
        int day;
        DayMove move;
        int expected;
    };
    // With 29 days, the 1st has a fifth weekday partner: a week back goes to 1 + 28 = 29. The 3rd
    // has none, since 31 is past the end, so it goes to 3 + 21 = 24.
    const std::array<Case, 6> cases{{{29, DayMove::Next, 1},
                                     {1, DayMove::Previous, 29},
                                     {1, DayMove::WeekBack, 29},
                                     {3, DayMove::WeekBack, 24},
                                     {29, DayMove::WeekOn, 1},
                                     {22, DayMove::WeekOn, 29}}};
    for (const Case& c : cases) {
        CalendarView view;
        view.selected = {1988, 2, c.day};
        // A fresh view has no previous day, so the value checked after the move can come from
        // moveSelectedDay alone.
        EXPECT_EQ(view.previousDay, std::nullopt);
        moveSelectedDay(view, c.move);
        EXPECT_EQ(view.selected, (CalendarDate{1988, 2, c.expected})) << c.day;
        EXPECT_EQ(view.previousDay, std::optional<int>(c.day));
    }

    CalendarView view;
    // Slots are numbered from 1, so the step after the last slot gives 1, not 0.
    view.slot = kSlotsPerDay;
    moveBarToNextSlot(view);
    EXPECT_EQ(view.slot, 1);
    moveBarToNextSlot(view);
    EXPECT_EQ(view.slot, 2);
    // The arguments are month, year, day, while CalendarDate is written year, month, day. February
    // 1985 has 28 days, so 31 becomes 28.
    selectMonth(view, 2, 1985, 31);  // the day limited to the month's length, the bar on 8:00
    EXPECT_EQ(view.selected, (CalendarDate{1985, 2, 28}));
    EXPECT_EQ(view.slot, 1);

    // The month keys name their month before anything is saved; the day is limited later.
    struct MonthCase {
        CalendarDate selected;
        KeyCode key;
        CalendarDate target;
    };
    // Today lies in a month that none of the cases has selected, so the F3 case can get its target
    // only from this argument.
    const CalendarDate today{1986, 7, 4};
    const std::array<MonthCase, 5> monthCases{{{{1985, 1, 31}, key::F1, {1984, 12, 31}},
                                               {{1985, 3, 31}, key::F1, {1985, 2, 31}},
                                               {{1985, 12, 9}, key::F2, {1986, 1, 9}},
                                               {{1985, 5, 9}, key::F2, {1985, 6, 9}},
                                               {{1985, 5, 9}, key::F3, today}}};
    // calendarKeyAction only says what the key asks for. March 31 with F1 therefore names February
    // 31, a date that does not exist; selectMonth is what limits the day, as checked above.
    for (const MonthCase& c : monthCases) {
        view.selected = c.selected;
        const CalendarKeyAction action = calendarKeyAction(view, today, c.key);
        EXPECT_EQ(action.kind, CalendarKeyAction::Kind::ChangeMonth);
        EXPECT_EQ(action.target, c.target) << c.selected.month << " " << int{c.key};
    }
    EXPECT_EQ(calendarKeyAction(view, today, key::Esc).kind, CalendarKeyAction::Kind::Refused);
    EXPECT_EQ(calendarKeyAction(view, today, key::Up).move, DayMove::WeekBack);

    // The single appointment sits in slot 1 of the 28th, where a default view has its bar. Erasing
    // it leaves the day without appointments and marks the view changed, with no file or screen
    // involved.
    CalendarState calendar;
    calendar.view.selected = {1985, 2, 28};
    calendar.loaded.month.at(DayIndex::ofDayOfMonth(28), SlotIndex::ofNumber(1)).emplace();
    eraseSlot(calendar);
    EXPECT_FALSE(calendar.loaded.month[DayIndex::ofDayOfMonth(28)].hasAppointments());
    EXPECT_TRUE(calendar.view.changed);
}

TEST(CalendarMode, TheGridMarkFollowsTheSelectedDay) {
    Harness h;  // Tuesday, January 1, 1985
    // Four steps right from Tuesday the 1st reach Saturday the 5th, still in the first week row. A
    // weekday's cell starts at column 3 * weekday + 1 with Sunday as 0, so Saturday is at 19 and
    // the reversed cells are 19 and 20.
    enterCalendar(h).keys({key::Right, key::Right, key::Right, key::Right});
    EXPECT_EQ(h.run(), -1);
    // The 1st in the Tuesday cell is normal again; the 5th, a Saturday, is marked.
    EXPECT_EQ(h.attrRow(2).substr(0, 22), "...................RR.");
    EXPECT_EQ(h.text(2, 19, 2), " 5");
}

TEST(CalendarMode, MovingBetweenDaysWithoutAppointmentsLeavesThePanelAndTheBar) {
    Harness h;
    h.dir.write("Jan85apt.dat", monthFile({{testing::recordIndex(3, 1), "Dentist"}}));
    // Two Spaces put the bar on slot 3, which is row 13, because slot 1 is on row 11. Day 1 and
    // day 2 are both empty, so the step between them leaves the bar there.
    enterCalendar(h).keys({key::Space, key::Space, key::Right});
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(h.app.calendar.view.selected.day, 2);
    EXPECT_EQ(h.app.calendar.view.slot, 3);
    EXPECT_EQ(h.attrRow(13).substr(7, 32), std::string(32, 'R'));
    EXPECT_EQ(h.attrRow(11).substr(7, 32), std::string(32, '.'));

    // Onto a day with appointments: the panel is redrawn with the bar on slot 1.
    h.keys({key::Right});
    resume(h);
    EXPECT_EQ(h.app.calendar.view.slot, 1);
    EXPECT_EQ(h.text(11, 7, 32), padded("Dentist", 32));
    EXPECT_EQ(h.attrRow(11).substr(7, 32), std::string(32, 'R'));
    EXPECT_EQ(h.attrRow(13).substr(7, 32), std::string(32, '.'));
}

TEST(CalendarMode, SpaceMovesTheBarAndWrapsAfterSlot22) {
    Harness h;
    enterCalendar(h);
    // Slots 1 to 11 fill rows 11 to 21 from column 7, and slots 12 to 22 the same rows from column
    // 46. Eleven steps from slot 1 reach slot 12, at the top of the right column, and the mark on
    // slot 11 in row 21 must be gone.
    for (int i = 0; i < 11; ++i) h.keys({key::Space});
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(h.app.calendar.view.slot, 12);
    EXPECT_EQ(h.attrRow(11).substr(46, 32), std::string(32, 'R'));
    EXPECT_EQ(h.attrRow(21).substr(7, 32), std::string(32, '.'));
    // Eleven more steps go from slot 12 past slot 22 back to slot 1, so both the right column's
    // last row and the left column's first row change.
    for (int i = 0; i < 11; ++i) h.keys({key::Space});
    resume(h);
    EXPECT_EQ(h.app.calendar.view.slot, 1);
    EXPECT_EQ(h.attrRow(11).substr(7, 32), std::string(32, 'R'));
    EXPECT_EQ(h.attrRow(21).substr(46, 32), std::string(32, '.'));
}

TEST(CalendarMode, MonthKeysChangeTheMonthAndLimitTheDay) {
    struct Case {
        int year, month, day;
        KeyCode key;
        int newYear, newMonth, newDay;
        const char* heading;
    };
    // The cases cover both turns of the year and days that the new month lacks: March 31 becomes
    // February 28 in 1985 but February 29 in 1984, and May 31 becomes June 30.
    const Case cases[] = {
        {1985, 1, 15, key::F1, 1984, 12, 15, "Saturday December 15,1984"},
        {1985, 12, 15, key::F2, 1986, 1, 15, "Wednesday January 15,1986"},
        {1985, 3, 31, key::F1, 1985, 2, 28, "Thursday February 28,1985"},
        {1984, 3, 31, key::F1, 1984, 2, 29, "Wednesday February 29,1984"},
        {1985, 1, 31, key::F2, 1985, 2, 28, "Thursday February 28,1985"},
        {1985, 5, 31, key::F2, 1985, 6, 30, "Sunday June 30,1985"},
    };
    for (const Case& c : cases) {
        Harness h({c.year, c.month, c.day, 9, 0, 0, 0});
        // Space first moves the bar to slot 2; otherwise the check for slot 1 below would hold
        // even if the month change left the bar alone.
        enterCalendar(h).keys({key::Space, c.key});
        EXPECT_EQ(h.run(), -1);
        const CalendarView& view = h.app.calendar.view;
        EXPECT_EQ(view.selected.year, c.newYear) << c.heading;
        EXPECT_EQ(view.selected.month, c.newMonth) << c.heading;
        EXPECT_EQ(view.selected.day, c.newDay) << c.heading;
        EXPECT_EQ(view.slot, 1) << c.heading;
        // The grid's 1st stands in its weekday's cell.
        EXPECT_EQ(h.text(2, 3 * weekdayOf(1, c.newMonth, c.newYear) + 1, 2), " 1") << c.heading;
        EXPECT_EQ(heading(h), c.heading);
        EXPECT_EQ(h.attrRow(11).substr(7, 32), std::string(32, 'R'));
    }
}

TEST(CalendarMode, F1InJanuaryDrawsDecemberOfTheYearBefore) {
    Harness h;
    enterCalendar(h).keys({key::F1});
    EXPECT_EQ(h.run(), -1);
    // December 1984 begins on a Saturday and needs six week rows.
    EXPECT_EQ(h.text(2, 0, 22), "\xBA  \xB3  \xB3  \xB3  \xB3  \xB3  \xB3 1\xBA");
    // A hex escape in a C++ literal takes every hex digit that follows it. "31" after \xB3 is
    // therefore written as \x33\x31, and "30" stands in a literal of its own after \xBA.
    EXPECT_EQ(h.text(7, 0, 22),
              "\xBA"
              "30\xB3\x33\x31\xB3  \xB3  \xB3  \xB3  \xB3  \xBA");
    // The 1st alone fills the first row and the 30th and 31st the sixth, so weeks take rows 2 to 7
    // and the bottom border falls on row 8.
    EXPECT_EQ(h.text(8, 0, 1), "\xC8");
    EXPECT_EQ(h.attrRow(2).substr(19, 2), "RR");
}

// F1 on January of year 1 and F2 on December 9999 beep and change nothing: the month is not
// saved and stays on view with its edits; the other way still goes, saving them.
TEST(CalendarMode, TheCalendarRunsFromJanuaryOfYear1ToDecemberOf9999) {
    struct Case {
        LocalTime start;
        KeyCode towardsTheEnd, back;
        int day, month, year, backMonth;
        const char* heading;
        const char* file;
    };
    const Case cases[] = {
        {{1, 2, 10, 9, 0, 0, 0},
         key::F1,
         key::F2,
         10,
         1,
         1,
         2,
         "Wednesday January 10,1",
         "Jan0001apt.dat"},
        {{9999, 11, 30, 9, 0, 0, 0},
         key::F2,
         key::F1,
         30,
         12,
         9999,
         11,
         "Thursday December 30,9999",
         "Dec9999apt.dat"},
    };
    for (const Case& c : cases) {
        Harness h(c.start);
        // The start date is one month short of the limit, so the first key is an ordinary month
        // change that reaches it. Typing an appointment there gives the refused key an edit it
        // could lose or save by mistake.
        enterCalendar(h).keys({c.towardsTheEnd, key::Ins}).type("Dentist\r");
        ASSERT_EQ(h.run(), -1);
        ASSERT_EQ(heading(h), c.heading);
        std::string before;
        for (int r = 0; r <= 21; ++r) before += h.row(r) + h.attrRow(r);
        // Bells are compared with the count so far, so that the check covers this key press alone.
        const int bells = h.bells();

        h.keys({c.towardsTheEnd});
        resume(h);
        EXPECT_EQ(h.bells(), bells + 1) << c.heading;
        std::string after;
        for (int r = 0; r <= 21; ++r) after += h.row(r) + h.attrRow(r);
        EXPECT_EQ(after, before) << c.heading;
        EXPECT_EQ(h.app.calendar.view.selected.month, c.month);
        EXPECT_EQ(h.app.calendar.view.selected.year, c.year);
        EXPECT_FALSE(h.dir.exists(c.file)) << c.file;
        EXPECT_EQ(h.app.calendar.view.changed, 1);

        h.keys({c.back});
        resume(h);
        EXPECT_EQ(h.bells(), bells + 1);
        // The way back saves the edit under the day's index, (day - 1) * 22 + slot: 199 for
        // January 10 and 639 for December 30.
        EXPECT_EQ(h.dir.read(c.file), monthFile({{testing::recordIndex(c.day, 1), "Dentist"}}));
        EXPECT_EQ(h.app.calendar.view.selected.month, c.backMonth);
    }
}

TEST(CalendarMode, F3BringsTodayBackWithTheBarOnSlot1) {
    Harness h({1985, 1, 9, 9, 0, 0, 0});
    h.dir.write("Jan85apt.dat", monthFile({{testing::recordIndex(9, 4), "Lunch"}}));
    // The keys lead to March 10 with the bar on slot 3, so month, day and bar each have to be
    // brought back. "Lunch" in slot 4 of the 9th, on row 14, shows that January was loaded again.
    enterCalendar(h).keys({key::F2, key::F2, key::Right, key::Space, key::Space, key::F3});
    EXPECT_EQ(h.run(), -1);
    const CalendarView& view = h.app.calendar.view;
    EXPECT_EQ(view.selected.month, 1);
    EXPECT_EQ(view.selected.year, 1985);
    EXPECT_EQ(view.selected.day, 9);
    EXPECT_EQ(view.slot, 1);
    EXPECT_EQ(heading(h), "Wednesday January 9,1985");
    EXPECT_EQ(h.text(14, 7, 5), "Lunch");
    EXPECT_EQ(h.attrRow(11).substr(7, 32), std::string(32, 'R'));
}

TEST(CalendarMode, F3OnTodaysMonthSavesAndLoadsIt) {
    Harness h;
    // Today's month is already on view, yet F3 goes through the same save and load as a change of
    // month: the file is written, the changed mark is cleared, and the selection returns from the
    // 2nd to the 1st.
    enterCalendar(h).keys({key::Ins}).type("Dentist\r").keys({key::Right, key::F3});
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(h.dir.read("Jan85apt.dat"), monthFile({{1, "Dentist"}}));
    EXPECT_EQ(h.app.calendar.view.selected.day, 1);
    EXPECT_EQ(slotText(h.app, 1, 1), padded("Dentist", 32));
    EXPECT_TRUE(h.app.calendar.loaded.month[DayIndex::ofDayOfMonth(1)].hasAppointments());
    EXPECT_EQ(h.app.calendar.view.changed, 0);
}

TEST(CalendarMode, KeysOutsideTheTableBeepAndChangeNothing) {
    for (KeyCode k : {key::Enter, key::Home, key::Esc, key::F6, key::F7, key::F8, key::F9,
                      KeyCode{'a'}, key::Other}) {
        Harness h;
        enterCalendar(h);
        EXPECT_EQ(h.run(), -1);
        // The snapshot is taken before the key and covers the heading and the first panel row with
        // its attributes, so a moved date or bar would show up as a difference.
        const std::string before = h.row(9) + h.row(11) + h.attrRow(11);
        const int bells = h.bells();
        h.keys({k});
        resume(h);
        EXPECT_EQ(h.bells(), bells + 1) << int(k);
        EXPECT_EQ(h.row(9) + h.row(11) + h.attrRow(11), before) << int(k);
        EXPECT_EQ(h.app.calendar.view.selected.day, 1);
        EXPECT_EQ(h.app.mode, mode::Calendar);
    }
}

// The appointment editor and the erase.

TEST(AppointmentEditor, TypedTextIsPaddedAndSetsTheDaysFlag) {
    Harness h;
    // Right comes first so that the text belongs to day 2; the flags below then show that the
    // right day is marked and day 1 is not.
    enterCalendar(h).keys({key::Right, key::Ins}).type("Dentist\r");
    EXPECT_EQ(h.run(), -1);
    EXPECT_TRUE(slotInUse(h.app, 2, 1));
    EXPECT_EQ(slotText(h.app, 2, 1), padded("Dentist", 32));
    EXPECT_TRUE(h.app.calendar.loaded.month[DayIndex::ofDayOfMonth(2)].hasAppointments());
    EXPECT_FALSE(h.app.calendar.loaded.month[DayIndex::ofDayOfMonth(1)].hasAppointments());
    EXPECT_EQ(h.app.calendar.view.changed, 1);
    EXPECT_EQ(h.app.calendar.view.scheduleStale, 1);
    // Typed inside the bar; the cursor is hidden again.
    EXPECT_EQ(h.text(11, 7, 7), "Dentist");
    EXPECT_EQ(h.attrRow(11).substr(7, 32), std::string(32, 'R'));
    EXPECT_FALSE(h.app.cs.cursorVisible);
}

TEST(AppointmentEditor, TheSlotIsInUseBeforeTheFirstKeyAndTheCursorFollowsTheTyping) {
    Harness h;
    enterCalendar(h).keys({key::Space, key::Space, key::Ins}).type("Gym");
    EXPECT_EQ(h.run(), -1);  // the script ends inside the editor
    // Enter was not pressed, yet the slot already counts as in use: the editor works on the
    // month's table itself, not on a copy that is stored at the end.
    EXPECT_TRUE(slotInUse(h.app, 1, 3));
    EXPECT_TRUE(h.app.cs.cursorVisible);
    EXPECT_EQ(h.app.cs.cursorRow, 13);
    // The text begins at column 7, so after three characters the cursor stands at column 10.
    EXPECT_EQ(h.app.cs.cursorColumn, 10);
    EXPECT_EQ(h.text(13, 7, 3), "Gym");
}

TEST(AppointmentEditor, InsThenEnterMakesAnAppointmentOf32Spaces) {
    Harness h;
    // Enter at the first position ends the editor and is not stored as a character. F2 then saves
    // the month, which makes the 32 spaces visible as a real record.
    enterCalendar(h).keys({key::Ins, key::Enter, key::F2});
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(h.dir.read("Jan85apt.dat"), monthFile({{1, ""}}));
}

TEST(AppointmentEditor, AShorterTextOverALongerOneLeavesOnlyTheNewText) {
    Harness h;
    h.dir.write("Jan85apt.dat", monthFile({{1, "Dentist appointment"}}));
    enterCalendar(h).keys({key::Ins}).type("Gym\r");
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(slotText(h.app, 1, 1), padded("Gym", 32));
    // The cells behind the typing keep the old text until the panel is redrawn.
    EXPECT_EQ(h.text(11, 7, 19), "Gymtist appointment");
    // Going to day 2 and back makes the panel be redrawn from the table, which already holds the
    // padded text.
    h.keys({key::Right, key::Left});
    resume(h);
    EXPECT_EQ(h.text(11, 7, 32), padded("Gym", 32));
}

TEST(AppointmentEditor, BackspaceAndLeftEraseTheLastCharacter) {
    Harness h;
    // Backspace at the first position has nothing to erase. Then "Dx" loses its x to Left, "ee"
    // makes "Dee", the next Backspace leaves "De", and "ntist" completes the word.
    enterCalendar(h).keys({key::Ins, key::Backspace}).type("Dx").keys({key::Left}).type("ee");
    h.keys({key::Backspace}).type("ntist\r");
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(slotText(h.app, 1, 1), padded("Dentist", 32));
    EXPECT_EQ(h.bells(), 0);  // Backspace on the first position is ignored silently
}

TEST(AppointmentEditor, AnyKeyIsStoredAtTheFirstPositionOnlyAndOthersBeepLater) {
    Harness h;
    // The same kind of key is treated differently by position: F1 arrives first and is stored,
    // while F2 and Up arrive when one character is already there and are refused with a beep.
    enterCalendar(h).keys({key::Ins, key::F1, key::F2, key::Up}).type("\x80\x81x\r");
    EXPECT_EQ(h.run(), -1);
    // F1 is stored as 210; F2, Up and 129 beep; 128 is a character.
    EXPECT_EQ(slotText(h.app, 1, 1), padded("\xD2\x80x", 32));
    EXPECT_EQ(h.bells(), 3);
    EXPECT_EQ(h.text(11, 7, 3), "\xD2\x80x");
}

TEST(AppointmentEditor, AControlKeyAtTheFirstPositionIsShownAsItsGlyph) {
    Harness h;
    // The literal is split after \x07 because 'a' is a hex digit: written together, "\x07a" would
    // be the single character 0x7A, a 'z'.
    enterCalendar(h)
        .keys({key::Ins})
        .type(
            "\x07"
            "a\r");
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(slotText(h.app, 1, 1), padded("\x07"
                                            "a",
                                            32));
    EXPECT_EQ(h.text(11, 7, 2),
              "\x07"
              "a");
    EXPECT_EQ(h.bells(), 0);
}

TEST(AppointmentEditor, EndsByItselfAfter32Characters) {
    Harness h;
    // Exactly 32 characters, the width of a slot, so no Enter is needed. Eleven Spaces put the bar
    // on slot 12, which also tests the editor in the right column.
    const std::string full = "0123456789abcdefghijklmnopqrstuv";
    enterCalendar(h)
        .keys({key::Space, key::Space, key::Space, key::Space, key::Space, key::Space, key::Space,
               key::Space, key::Space, key::Space, key::Space, key::Ins})
        .type(full)
        .keys({key::Right});
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(slotText(h.app, 1, 12), full);
    EXPECT_EQ(h.app.calendar.view.selected.day, 2);  // Right went to calendar mode
    EXPECT_TRUE(h.app.calendar.loaded.month[DayIndex::ofDayOfMonth(1)].hasAppointments());
}

TEST(AppointmentEditor, AnEndingSignalWhileTypingSavesWhatWasTyped) {
    for (int sig : {SIGHUP, SIGTERM}) {
        Harness h;
        // The signal arrives in the middle of the word, in slot 1 of day 2, which is record 23.
        // The unfinished text is saved with the usual padding.
        enterCalendar(h).keys({key::Right, key::Ins}).type("Denti").signal(sig);
        EXPECT_EQ(h.run(), 0) << sig;
        EXPECT_EQ(h.dir.read("Jan85apt.dat"), monthFile({{23, "Denti"}})) << sig;
    }
}

TEST(EraseSlot, DelEmptiesTheSlotAndKeepsTheBar) {
    Harness h;
    h.dir.write("Jan85apt.dat", monthFile({{1, "Dentist"}, {2, "Gym"}, {23, "Lunch"}}));
    // The month starts with two appointments on day 1 and one on day 2, so the first Del must
    // leave day 1's flag set and the second must clear it.
    enterCalendar(h).keys({key::Del});
    EXPECT_EQ(h.run(), -1);
    EXPECT_FALSE(slotInUse(h.app, 1, 1));
    EXPECT_EQ(h.text(11, 7, 32), padded("", 32));
    EXPECT_EQ(h.attrRow(11).substr(7, 32), std::string(32, 'R'));
    EXPECT_TRUE(
        h.app.calendar.loaded.month[DayIndex::ofDayOfMonth(1)].hasAppointments());  // "Gym" is left

    // The last one of day 1: its flag goes, day 2's stays.
    h.keys({key::Space, key::Del});
    resume(h);
    EXPECT_FALSE(h.app.calendar.loaded.month[DayIndex::ofDayOfMonth(1)].hasAppointments());
    EXPECT_TRUE(h.app.calendar.loaded.month[DayIndex::ofDayOfMonth(2)].hasAppointments());
    EXPECT_EQ(h.app.calendar.view.changed, 1);
}

TEST(EraseSlot, DelOnAnEmptySlotStillMarksTheMonthChanged) {
    Harness h;
    enterCalendar(h).keys({key::Del, key::F2});
    EXPECT_EQ(h.run(), -1);
    ASSERT_TRUE(h.dir.exists("Jan85apt.dat"));
    // The file exists but has no bytes: saving a month without appointments writes an empty file,
    // and its existence proves that Del set the changed mark.
    EXPECT_TRUE(h.dir.read("Jan85apt.dat").empty());
}

TEST(CalendarMode, TheMonthFileAfterAMonthChangeHoldsTheExpectedRecords) {
    Harness h;
    h.dir.write("Jan85apt.dat", monthFile({{45, "Old record"}}));
    // Space puts the bar on slot 2 of day 2, so "Dentist" is record 24. Left then leaves a day
    // that has appointments, which redraws the panel and returns the bar to slot 1, so the next
    // text is record 1. Its literal is split because the 'c' would otherwise be read as part of
    // the hex escape.
    enterCalendar(h)
        .keys({key::Right, key::Space, key::Ins})
        .type("Dentist\r")
        .keys({key::Left})
        .keys({key::Ins})
        .type(
            "\xE9"
            "cole\r")
        .keys({key::F1});
    EXPECT_EQ(h.run(), -1);
    // In index order whatever the order of typing; the text bytes as typed.
    EXPECT_EQ(h.dir.read("Jan85apt.dat"), monthFile({{1,
                                                      "\xE9"
                                                      "cole"},
                                                     {24, "Dentist"},
                                                     {45, "Old record"}}));
    EXPECT_EQ(h.app.calendar.view.selected.month, 12);
    // December's table must not keep January's appointments.
    EXPECT_FALSE(h.app.calendar.loaded.month[DayIndex::ofDayOfMonth(1)].hasAppointments());

    // Back in January, the appointments are loaded again.
    h.keys({key::F2});
    resume(h);
    EXPECT_EQ(slotText(h.app, 2, 2), padded("Dentist", 32));
    EXPECT_TRUE(h.app.calendar.loaded.month[DayIndex::ofDayOfMonth(2)].hasAppointments());
}

TEST(CalendarMode, AMonthChangeWhoseSaveFailsDoesNotHappen) {
    Harness h;
    // A directory in the file's place cannot be replaced, not even by root.
    ASSERT_EQ(::mkdir(h.dir.file("Jan85apt.dat").c_str(), 0700), 0);
    // The entry inside makes the directory non-empty as well, so it cannot simply be removed to
    // make way for the file.
    h.dir.write("Jan85apt.dat/keep", {1});
    enterCalendar(h).keys({key::Ins}).type("Dentist\r").keys({key::F2});
    EXPECT_EQ(h.run(), -1);
    // A reference into the program's state, so the check after resume() sees the new day.
    const CalendarView& view = h.app.calendar.view;
    EXPECT_EQ(view.selected.month, 1);
    EXPECT_EQ(view.selected.year, 1985);
    EXPECT_EQ(view.changed, 1);
    EXPECT_EQ(slotText(h.app, 1, 1), padded("Dentist", 32));
    // The system's reason follows these 26 characters; its wording is left unchecked.
    EXPECT_EQ(h.text(8, 25, 26), "Cannot save Jan85apt.dat: ");
    EXPECT_EQ(h.bells(), 1);
    EXPECT_EQ(heading(h), "Tuesday January 1,1985");

    // The next key clears the message and is taken as usual.
    h.keys({key::Right});
    resume(h);
    EXPECT_EQ(h.text(8, 25, 55), std::string(55, ' '));
    EXPECT_EQ(view.selected.day, 2);
}

}  // namespace
}  // namespace korvelda
