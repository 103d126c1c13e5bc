/*
 * Checks the month grid in the top left corner, the date heading on row 9 and the rule and time
 * labels of the schedule by drawing them on a harness screen and reading the cells back. Each test
 * picks a date with selectDate, calls the drawing function directly and compares characters and,
 * for the grid, attributes. Box characters are written here as UTF-8 and go through cp437() before
 * they are compared with the screen. In attribute rows '.' stands for normal cells and 'R' for
 * reverse video.
 */
#include "calendar/month_view.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "calendar/calendar_mode.hpp"
#include "calendar/month_file.hpp"
#include "core/dates.hpp"
#include "support/harness.hpp"
#include "support/screen_text.hpp"

namespace korvelda {
using namespace korvelda::calendar;
namespace {

using testing::cp437;
using testing::Harness;
using testing::placed;

// Puts the view and the clock's today on the same date and empties the loaded month, so no
// appointment from another month remains. A test may call it again on the same harness to change
// the date halfway.
void selectDate(Harness& h, int day, int month, int year) {
    CalendarView& view = h.app.calendar.view;
    view.selected.day = static_cast<std::int16_t>(day);
    view.selected.month = static_cast<std::int16_t>(month);
    view.selected.year = static_cast<std::int16_t>(year);
    h.app.clockState.today = {year, month, day};
    h.app.calendar.loaded.month.clear();
}

// The grid is 22 columns wide: seven two-character day cells, six dividers and two borders. The
// tens digit of a cell in weekday column w, Sunday being 0, is therefore at screen column 1 + 3 *
// w.
const char* const kTop = "╔══╤══╤══╤══╤══╤══╤══╗";
const char* const kInitials = "║ S│ M│ T│ W│ T│ F│ S║";
const char* const kBottom = "╚══╧══╧══╧══╧══╧══╧══╝";

TEST(MonthGrid, DrawsTheWeeksOfTheMonthInTheTopLeftCorner) {
    struct Case {
        int month, year;
        std::vector<const char*> rows;  // from row 0; the rest of rows 0-9 is blank
    };
    const Case cases[] = {
        {1,
         1985,  // 1st on a Tuesday, the 31st in the Thursday cell of row 6
         {kTop, kInitials, "║  │  │ 1│ 2│ 3│ 4│ 5║", "║ 6│ 7│ 8│ 9│10│11│12║",
          "║13│14│15│16│17│18│19║", "║20│21│22│23│24│25│26║", "║27│28│29│30│31│  │  ║", kBottom}},
        {6,
         1985,  // 1st on a Saturday: six week rows
         {kTop, kInitials, "║  │  │  │  │  │  │ 1║", "║ 2│ 3│ 4│ 5│ 6│ 7│ 8║",
          "║ 9│10│11│12│13│14│15║", "║16│17│18│19│20│21│22║", "║23│24│25│26│27│28│29║",
          "║30│  │  │  │  │  │  ║", kBottom}},
        {2,
         1987,  // 1st on a Sunday, 28 days: four full week rows
         {kTop, kInitials, "║ 1│ 2│ 3│ 4│ 5│ 6│ 7║", "║ 8│ 9│10│11│12│13│14║",
          "║15│16│17│18│19│20│21║", "║22│23│24│25│26│27│28║", kBottom}},
        {2,
         1900,  // not a leap year
         {kTop, kInitials, "║  │  │  │  │ 1│ 2│ 3║", "║ 4│ 5│ 6│ 7│ 8│ 9│10║",
          "║11│12│13│14│15│16│17║", "║18│19│20│21│22│23│24║", "║25│26│27│28│  │  │  ║", kBottom}},
        {2,
         2000,  // a leap year, 1st on a Tuesday
         {kTop, kInitials, "║  │  │ 1│ 2│ 3│ 4│ 5║", "║ 6│ 7│ 8│ 9│10│11│12║",
          "║13│14│15│16│17│18│19║", "║20│21│22│23│24│25│26║", "║27│28│29│  │  │  │  ║", kBottom}},
        {1,
         1,  // the calendar's first month: the 1st on a Monday
         {kTop, kInitials, "║  │ 1│ 2│ 3│ 4│ 5│ 6║", "║ 7│ 8│ 9│10│11│12│13║",
          "║14│15│16│17│18│19│20║", "║21│22│23│24│25│26│27║", "║28│29│30│31│  │  │  ║", kBottom}},
        {12,
         9999,  // its last month: the 1st on a Wednesday, the 31st on a Friday
         {kTop, kInitials, "║  │  │  │ 1│ 2│ 3│ 4║", "║ 5│ 6│ 7│ 8│ 9│10│11║",
          "║12│13│14│15│16│17│18║", "║19│20│21│22│23│24│25║", "║26│27│28│29│30│31│  ║", kBottom}},
    };
    for (const Case& c : cases) {
        Harness h;
        selectDate(h, 1, c.month, c.year);
        h.app.con.clearScreen();
        // The x's run over columns 0-29 of row 9, five cells past the grid's area, so the test
        // sees both that the area is cleared and where the clearing stops.
        h.app.con.setCursor(9, 0);
        h.app.con.write(std::string(30, 'x'));  // old text in the area
        drawMonthGrid(h.app.con, h.app.calendar.view);
        // A month of four week rows fills rows 0-6 and one of six fills rows 0-8. The rows below
        // the bottom border must be blank, as must the three cells right of the 22-column grid.
        for (int r = 0; r <= 9; ++r) {
            const std::string want = r < static_cast<int>(c.rows.size())
                                         ? placed({{0, cp437(c.rows[r])}}, 25)
                                         : std::string(25, ' ');
            EXPECT_EQ(h.text(r, 0, 25), want) << c.month << "/" << c.year << " row " << r;
            EXPECT_EQ(h.attrRow(r).substr(0, 25), std::string(25, '.')) << r;
        }
        EXPECT_EQ(h.text(9, 25, 5), "xxxxx");  // the area ends at column 24
    }
}

// The grid is drawn for March 1984 and then July 1985, never for February, and each time Right is
// pressed on February 28 of the same year. A February length kept from 1984 would let the second
// press reach day 29.
TEST(MonthGrid, FebruaryFollowsTheYearOnViewWhateverTheMonth) {
    Harness h;
    selectDate(h, 1, 3, 1984);
    drawMonthGrid(h.app.con, h.app.calendar.view);
    selectDate(h, 28, 2, 1984);
    calendarKey(h.app, key::Right);
    EXPECT_EQ(h.app.calendar.view.selected.day, 29);
    selectDate(h, 1, 7, 1985);
    drawMonthGrid(h.app.con, h.app.calendar.view);
    selectDate(h, 28, 2, 1985);
    calendarKey(h.app, key::Right);
    EXPECT_EQ(h.app.calendar.view.selected.day, 1);  // wrapped: 1985 has no 29th
}

TEST(MonthGrid, MarkDayPutsTheSelectedDayInReverseVideo) {
    struct Case {
        int day, row, column;  // column of the tens cell
        const char* digits;
    };
    // January 1985 starts on a Tuesday, so day d lies in cell d + 1 counted from 0. Day 31 is cell
    // 32: week 4, weekday 4, which gives row 2 + 4 = 6 and column 1 + 3 * 4 = 13.
    const Case cases[] = {{5, 2, 19, " 5"}, {6, 3, 1, " 6"}, {31, 6, 13, "31"}, {1, 2, 7, " 1"}};
    for (const Case& c : cases) {
        Harness h;
        selectDate(h, c.day, 1, 1985);
        h.app.con.clearScreen();
        drawMonthGrid(h.app.con, h.app.calendar.view);
        markDay(h.app.con, h.app.calendar.view, attr::Reverse);
        EXPECT_EQ(h.text(c.row, c.column, 2), c.digits) << c.day;
        std::string want(25, '.');
        want[c.column] = want[c.column + 1] = 'R';
        // All ten rows are compared, so a mark that strays to another week or onto a divider fails
        // the test.
        for (int r = 0; r <= 9; ++r) {
            EXPECT_EQ(h.attrRow(r).substr(0, 25), r == c.row ? want : std::string(25, '.'))
                << c.day << " row " << r;
        }
        // markDay leaves the cursor on the units digit and sets the display attribute back to
        // normal, so later writes do not come out in reverse video.
        EXPECT_EQ(h.app.cs.cursorRow, c.row);
        EXPECT_EQ(h.app.cs.cursorColumn, c.column + 1);
        EXPECT_EQ(h.app.cs.DisplayAttribute, attr::Normal);

        // The same call with the normal attribute takes the mark away again.
        markDay(h.app.con, h.app.calendar.view, attr::Normal);
        EXPECT_EQ(h.attrRow(c.row).substr(0, 25), std::string(25, '.')) << c.day;
    }
}

TEST(DateHeadings, SelectedDateIsCentredOnRow9) {
    struct Case {
        int day, month, year, column;
        const char* text;
    };
    // The column is (80 - length) / 2 rounded down, the length taken without the trailing blank.
    // "Tuesday January 1,1985" has 22 characters and starts at 29; "Wednesday September 25,1985"
    // has 27 and starts at 26.
    const Case cases[] = {
        {25, 9, 1985, 26, "Wednesday September 25,1985 "},
        {6, 5, 1985, 31, "Monday May 6,1985 "},
        {1, 1, 1985, 29, "Tuesday January 1,1985 "},
        // Years of fewer than four digits are centred on their own length.
        {1, 1, 1, 31, "Monday January 1,1 "},
        {10, 7, 42, 30, "Thursday July 10,42 "},
        {5, 3, 999, 30, "Tuesday March 5,999 "},
        {31, 12, 9999, 28, "Friday December 31,9999 "},
    };
    for (const Case& c : cases) {
        Harness h;
        selectDate(h, c.day, c.month, c.year);
        h.app.con.clearScreen();
        h.app.con.setCursor(9, 0);
        h.app.con.write(std::string(80, 'x'));
        showSelectedDay(h.app.con, h.app.calendar.view, h.app.calendar.loaded.month);
        // Column 0 is not the heading's: the row is cleared from column 1.
        EXPECT_EQ(h.row(9), placed({{0, "x"}, {c.column, c.text}})) << c.text;
    }
}

TEST(DateHeadings, SlotLabelsAndTheRuleFrameTheSchedule) {
    Harness h;
    selectDate(h, 1, 1, 1985);
    h.app.con.clearScreen();
    drawSlotLabels(h.app.con);
    // The rule is built in a loop because "═" takes several bytes in UTF-8 and cannot be the fill
    // character of a std::string. With the corners it covers all 80 columns.
    EXPECT_EQ(h.row(10), cp437("╔" + [] {
                  std::string s;
                  for (int i = 0; i < 78; ++i) s += "═";
                  return s;
              }() + "╗"));
    const char* const left[] = {" 8:00", " 8:30", " 9:00", " 9:30", "10:00", "10:30",
                                "11:00", "11:30", "12:00", "12:30", " 1:00"};
    const char* const right[] = {" 1:30", " 2:00", " 2:30", " 3:00", " 3:30", " 4:00",
                                 " 4:30", " 5:00", " 5:30", " 6:00", " 6:30"};
    // Row 11 + k holds slot k + 1 on the left and slot k + 12 on the right, so 1:30, the twelfth
    // slot, stands beside 8:00.
    for (int k = 0; k < 11; ++k) {
        EXPECT_EQ(h.row(11 + k), placed({{1, left[k]}, {40, right[k]}})) << k;
    }
    EXPECT_EQ(h.row(22), std::string(80, ' '));
}

}  // namespace
}  // namespace korvelda
