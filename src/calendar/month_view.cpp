#include "calendar/month_view.hpp"

#include <cstring>

#include "calendar/schedule_panel.hpp"
#include "core/app.hpp"
#include "core/dates.hpp"

namespace korvelda::calendar {

namespace {

// Box-drawing characters of the grid, in code page 437.
constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomLeft = '\xC8', kBottomRight = '\xBC',
               kDouble = '\xCD', kSide = '\xBA', kBar = '\xB3', kTopJoin = '\xD1',
               kBottomJoin = '\xCF';

// One grid row of 22 columns: the sides and the six separators around seven cells.
struct GridRow {
    char text[23];
    GridRow(char left, char fill, char separator, char right) {
        text[0] = left;
        for (int c = 1; c <= 20; ++c) text[c] = c % 3 == 0 ? separator : fill;
        text[21] = right;
        text[22] = '\0';
    }
    // Day d right-aligned in cell c (1 = Sunday .. 7 = Saturday).
    void putDay(int cell, int day) {
        text[3 * cell - 2] = day < 10 ? ' ' : static_cast<char>('0' + day / 10);
        text[3 * cell - 1] = static_cast<char>('0' + day % 10);
    }
};

void printWeek(Console& con, int firstCell, int firstDay, int lastDay) {
    GridRow row(kSide, ' ', kBar, kSide);
    for (int day = firstDay, cell = firstCell; day <= lastDay; ++day, ++cell) {
        row.putDay(cell, day);
    }
    con.consolePrint("%s\n", row.text);
}

}  // namespace

void drawMonthGrid(App& app) {
    Console& con = app.con;
    ProgramState& ps = app.ps;
    con.scrollWindowUp(0, 0, 0, 9, 24);
    con.setCursor(0, 0);
    con.consolePrint("%s\n", GridRow(kTopLeft, kDouble, kTopJoin, kTopRight).text);
    GridRow initials(kSide, ' ', kBar, kSide);
    const char letters[] = "SMTWTFS";
    for (int cell = 1; cell <= 7; ++cell) initials.text[3 * cell - 1] = letters[cell - 1];
    con.consolePrint("%s\n", initials.text);

    ps.monthLengths.setFebruaryFor(ps.selYear);
    const int length = ps.monthLengths[ps.selMonth];
    const int p = ps.firstWeekday + 1;  // the cell of the 1st
    printWeek(con, p, 1, 8 - p);
    const int start = 9 - p;  // the day in the Sunday cell of the second week row
    int last = start;
    while (last + 7 <= length) last += 7;
    for (int d = start; d < last; d += 7) printWeek(con, 1, d, d + 6);
    printWeek(con, 1, last, length);
    con.consolePrint("%s\n", GridRow(kBottomLeft, kDouble, kBottomJoin, kBottomRight).text);
}

void markDay(App& app, int attribute) {
    Console& con = app.con;
    const ProgramState& ps = app.ps;
    const int i = ps.firstWeekday + ps.selDay - 1;
    const int row = 2 + i / 7;
    const int cell = i % 7 + 1;
    const std::uint8_t number[2] = {
        ps.selDay < 10 ? std::uint8_t{' '} : static_cast<std::uint8_t>('0' + ps.selDay / 10),
        static_cast<std::uint8_t>('0' + ps.selDay % 10)};
    con.putAttrText(row, 3 * cell - 2, number, 2, static_cast<std::uint8_t>(attribute));
}

void showSelectedDateHeading(App& app, SlotBar bar) {
    Console& con = app.con;
    ProgramState& ps = app.ps;
    ps.weekdayScratch = weekdayOf(ps.selDay, ps.selMonth, ps.selYear);
    const char* weekday = weekdayNames[ps.weekdayScratch];
    const char* month = monthNames[ps.selMonth - 1];
    // The visible length without the trailing space: the names, two spaces, the day, a comma
    // and the year (four digits from year 1000 on).
    const int n = static_cast<int>(std::strlen(weekday) + std::strlen(month)) + 3 +
                  decimalDigits(ps.selDay) + decimalDigits(ps.selYear);
    con.setCursor(kDateHeadingRow, 1);
    con.clearToEndOfLine();
    con.setCursor(kDateHeadingRow, (ConsoleState::kColumns - n) / 2);
    con.consolePrint("%s %s %d,%d ", weekday, month, ps.selDay, ps.selYear);
    refreshSchedulePanel(app, bar);
}

void drawSlotLabels(App& app) {
    Console& con = app.con;
    for (int k = 0; k < kSlotsPerColumn; ++k) {
        con.setCursor(kScheduleTopRow + k, 1);
        con.consolePrint("%s", slotLabels[k]);
        con.setCursor(kScheduleTopRow + k, 40);
        con.consolePrint("%s", slotLabels[k + kSlotsPerColumn]);
    }
    char left[41], right[41];
    left[0] = kTopLeft;
    std::memset(left + 1, kDouble, 39);
    left[40] = '\0';
    std::memset(right, kDouble, 39);
    right[39] = kTopRight;
    right[40] = '\0';
    con.setCursor(10, 0);
    con.consolePrint("%s", left);
    con.setCursor(10, 40);
    con.consolePrint("%s", right);
}

void redrawMonthOnView(App& app) {
    ProgramState& ps = app.ps;
    drawMonthGrid(app);
    markDay(app, attr::Reverse);
    const auto slot = ps.selSlot;
    refreshSchedulePanel(app, SlotBar::Hidden);
    ps.selSlot = slot;
    highlightCurrentSlot(app);
}

}  // namespace korvelda::calendar
