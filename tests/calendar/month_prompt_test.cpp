#include "calendar/month_prompt.hpp"

#include <gtest/gtest.h>

#include "calendar/calendar_fixture.hpp"

namespace korvelda {
using namespace korvelda::calendar;
namespace {

using testing::enterCalendar;
using testing::Harness;
using testing::padded;
using testing::resume;

// Keys typed as text: '\b' Backspace, '\r' Enter, '\x1b' Esc.
TEST(MonthPrompt, Answers) {
    struct Case {
        const char* keys;
        int month, year;
        bool cancelled;
    };
    const Case cases[] = {
        {"1-85\r", 1, 1985, false},
        {"12-85\r", 12, 1985, false},
        {"01-00\r", 1, 1900, false},
        {"12-851", 12, 1985, false},   // the sixth character ends the typing
        {"1-8\r5\r", 1, 1985, false},  // Enter below four characters is ignored
        {"12x-85\r", 1, 1985, false},  // a letter after digits erases the last one
        {"x1-85\r", 1, 1985, false},   // a letter first is ignored
        {"1-85\b6\r", 1, 1986, false},
        {"1-\b285\r", 6, 1987, false},  // no '-': the month on view
        {"\x1b", 6, 1987, true},
        {"12-8\x1b", 6, 1987, true},
        {"13-85\r", 6, 1987, false},  // no month 13
        {"00-85\r", 6, 1987, false},  // no month 0
        {"0-85\r", 6, 1987, false},
        {"12-8\r", 6, 1987, false},   // a year place left empty
        {"1-8-5\r", 6, 1987, false},  // the last '-' decides: at place 3
        {"1--85\r", 6, 1987, false},  // a '-' in a month place
        {"--85\r", 6, 1987, false},
        {"1-8-\r", 6, 1987, false},
        {"1-85-\r", 6, 1987, false},
        {"9-99\r", 9, 1999, false},
    };
    for (const Case& c : cases) {
        // Calendar mode on June 1987 with the bar on slot 3: an answer that names a month
        // (the month on view too) brings it on view with the bar on slot 1; Esc leaves the
        // bar where it was.
        Harness h({1987, 6, 10, 9, 0, 0, 0});
        enterCalendar(h).keys({key::Space, key::Space, key::F4}).type(c.keys);
        EXPECT_EQ(h.run(), -1) << c.keys;
        const CalendarView& view = h.app.calendar.view;
        EXPECT_EQ(view.slot == 3, c.cancelled) << c.keys;
        EXPECT_EQ(view.selected.month, c.month) << c.keys;
        EXPECT_EQ(view.selected.year, c.year) << c.keys;
        EXPECT_EQ(std::count(view.markedForPrint.begin(), view.markedForPrint.end(), true), 0)
            << c.keys;
        EXPECT_TRUE(h.terminal.scriptEmpty()) << c.keys;
        // Row 8 is clear again, the cursor hidden.
        EXPECT_EQ(h.text(8, 25, 55), std::string(55, ' ')) << c.keys;
        EXPECT_FALSE(h.app.cs.cursorVisible);
    }
}

TEST(MonthPrompt, TheAnswerIsTypedFromColumn61) {
    Harness h;
    enterCalendar(h).keys({key::F4}).type("1-8");
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(h.text(8, 25, 40), "Schedule for which month ? (MM-YY)  1-8 ");
    EXPECT_TRUE(h.app.cs.cursorVisible);
    EXPECT_EQ(h.app.cs.cursorRow, 8);
    EXPECT_EQ(h.app.cs.cursorColumn, 64);
}

TEST(MonthPrompt, BackspaceOnTheEmptyAnswerBlanksColumn61) {
    Harness h;
    enterCalendar(h).keys({key::F4});
    EXPECT_EQ(h.run(), -1);
    h.app.con.setCursor(8, 61);
    h.app.con.write("#");
    h.app.con.setCursor(8, 61);
    h.type("\b");
    EXPECT_EQ(resume(h), -1);
    EXPECT_EQ(h.text(8, 60, 3), "   ");
    EXPECT_EQ(h.app.cs.cursorColumn, 61);
    EXPECT_EQ(h.bells(), 0);
}

TEST(MonthPrompt, F4GoesToTheMonthAnsweredWithTheDayLimitedToItsLength) {
    struct Case {
        const char* answer;
        int month, year, day;
        const char* heading;
    };
    const Case cases[] = {
        {"2-85\r", 2, 1985, 28, "Thursday February 28,1985"},
        {"02-84\r", 2, 1984, 29, "Wednesday February 29,1984"},
        {"4-86\r", 4, 1986, 30, "Wednesday April 30,1986"},
        {"12-99\r", 12, 1999, 31, "Friday December 31,1999"},
    };
    for (const Case& c : cases) {
        Harness h({1985, 1, 31, 9, 0, 0, 0});
        enterCalendar(h).keys({key::Space, key::F4}).type(c.answer);
        EXPECT_EQ(h.run(), -1);
        const CalendarView& view = h.app.calendar.view;
        EXPECT_EQ(view.selected.month, c.month) << c.answer;
        EXPECT_EQ(view.selected.year, c.year) << c.answer;
        EXPECT_EQ(view.selected.day, c.day) << c.answer;
        EXPECT_EQ(view.slot, 1) << c.answer;
        EXPECT_EQ(std::count(view.markedForPrint.begin(), view.markedForPrint.end(), true), 0);
        EXPECT_NE(h.row(9).find(c.heading), std::string::npos) << c.answer;
        EXPECT_EQ(h.text(8, 25, 55), std::string(55, ' '));
    }
}

TEST(MonthPrompt, EscLeavesMonthDayAndSlotAsTheyWere) {
    Harness h;
    h.dir.write("Jan85apt.dat", testing::monthFile({{2, "Gym"}}));
    enterCalendar(h)
        .keys({key::Space, key::Space, key::Ins})
        .type("Lunch\r")
        .keys({key::F4})
        .type("3-8\x1b");
    EXPECT_EQ(h.run(), -1);
    const CalendarView& view = h.app.calendar.view;
    EXPECT_EQ(view.selected.month, 1);
    EXPECT_EQ(view.selected.day, 1);
    EXPECT_EQ(view.slot, 3);
    EXPECT_EQ(std::count(view.markedForPrint.begin(), view.markedForPrint.end(), true), 0);
    EXPECT_EQ(view.changed, 1);  // nothing was saved
    EXPECT_EQ(h.dir.read("Jan85apt.dat"), testing::monthFile({{2, "Gym"}}));
    EXPECT_EQ(h.text(13, 7, 5), "Lunch");
    EXPECT_EQ(h.attrRow(13).substr(7, 32), std::string(32, 'R'));
}

TEST(MonthPrompt, AnUnusedAnswerRedrawsTheMonthOnView) {
    Harness h;
    enterCalendar(h).keys({key::Right, key::Ins}).type("Dentist\r").keys({key::F4}).type("13-85\r");
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(h.app.calendar.view.selected.month, 1);
    EXPECT_EQ(h.app.calendar.view.selected.day, 2);
    EXPECT_EQ(h.app.calendar.view.slot, 1);
    // Saved and loaded again.
    EXPECT_EQ(h.dir.read("Jan85apt.dat"), testing::monthFile({{23, "Dentist"}}));
    EXPECT_EQ(h.text(11, 7, 32), padded("Dentist", 32));
}

}  // namespace
}  // namespace korvelda
