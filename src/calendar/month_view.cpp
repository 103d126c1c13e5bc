/*
 * Draws the month grid, the selected day's mark and heading, and the slot labels. Grid rows are
 * built as 22-character strings and written from the top left corner, while markDay works out the
 * place of a number afresh from the weekday of the 1st, so the two must agree on the layout.
 * showSelectedDay and redrawMonthOnView join these painters with the schedule panel, and they
 * alone may change the view.
 */
#include "calendar/month_view.hpp"

#include <array>
#include <cstring>
#include <string_view>

#include "calendar/schedule_panel.hpp"
#include "core/dates.hpp"
#include "core/text_line.hpp"

namespace korvelda::calendar {

namespace {

// One grid row of 22 columns: the sides and the six separators around seven cells.
struct GridRow {
    std::array<char, 22> text;
    GridRow(std::uint8_t left, std::uint8_t fill, std::uint8_t separator, std::uint8_t right) {
        text[0] = static_cast<char>(left);
        // Columns 3, 6, 9, 12, 15 and 18 become separators, which leaves two columns for each
        // cell.
        for (std::size_t c = 1; c <= 20; ++c) {
            text[c] = static_cast<char>(c % 3 == 0 ? separator : fill);
        }
        text[21] = static_cast<char>(right);
    }
    // Day d right-aligned in cell c (1 = Sunday .. 7 = Saturday).
    void putDay(int cell, int day) {
        // Cell 1 takes columns 1 and 2, cell 7 columns 19 and 20. A cell of 8 would land behind
        // the end of the array, so callers keep to 1..7.
        text[static_cast<std::size_t>(3 * cell - 2)] =
            day < 10 ? ' ' : static_cast<char>('0' + day / 10);
        text[static_cast<std::size_t>(3 * cell - 1)] = static_cast<char>('0' + day % 10);
    }
    // The row as console output writes it, ending with a new line.
    void write(Console& con) const {
        con.write(std::string_view(text.data(), text.size()));
        con.write("\n");
    }
};

GridRow weekRow() {
    return {glyph::DoubleVertical, ' ', glyph::SingleVertical, glyph::DoubleVertical};
}

// Cells outside the given days stay blank. The days must fit in the row: firstCell + lastDay -
// firstDay may be 7 at most.
void printWeek(Console& con, int firstCell, int firstDay, int lastDay) {
    GridRow row = weekRow();
    for (int day = firstDay, cell = firstCell; day <= lastDay; ++day, ++cell) {
        row.putDay(cell, day);
    }
    row.write(con);
}

}  // namespace

void drawMonthGrid(Console& con, const CalendarView& view) {
    // Months differ in their number of week rows, so the whole area is blanked first; otherwise
    // the lower rows of a longer month would remain under a shorter one.
    con.scrollWindowUp(0, 0, 0, 9, 24);
    con.setCursor(0, 0);
    using namespace glyph;
    GridRow(DoubleTopLeft, DoubleHorizontal, DoubleHorizontalSingleDown, DoubleTopRight).write(con);
    GridRow initials = weekRow();
    constexpr std::string_view letters = "SMTWTFS";
    for (std::size_t cell = 1; cell <= 7; ++cell) initials.text[3 * cell - 1] = letters[cell - 1];
    initials.write(con);

    const int length = daysInMonth(view.selected.month, view.selected.year);
    const int p = weekdayOf(1, view.selected.month, view.selected.year) + 1;  // the cell of the 1st
    // In a 31-day month that starts on Saturday p is 7: this row holds the 1st alone, start is 2,
    // last runs to 30, and the rows 2-8, 9-15, 16-22 and 23-29 precede the closing row 30-31.
    printWeek(con, p, 1, 8 - p);
    const int start = 9 - p;  // the day in the Sunday cell of the second week row
    int last = start;
    while (last + 7 <= length) last += 7;
    for (int d = start; d < last; d += 7) printWeek(con, 1, d, d + 6);
    // The closing row stands outside the loop because it ends with the month and may be short.
    printWeek(con, 1, last, length);
    GridRow(DoubleBottomLeft, DoubleHorizontal, DoubleHorizontalSingleUp, DoubleBottomRight)
        .write(con);
}

void markDay(Console& con, const CalendarView& view, int attribute) {
    // Counts cells from 0 at the Sunday of the first week row. When the 1st is a Wednesday (3),
    // day 15 gives 17: screen row 4, cell 4, column 10.
    const int i = weekdayOf(1, view.selected.month, view.selected.year) + view.selected.day - 1;
    const int row = 2 + i / 7;
    const int cell = i % 7 + 1;
    // A one-digit day keeps its leading blank, so the attribute covers both columns of the cell.
    const std::array<std::uint8_t, 2> number = {
        view.selected.day < 10 ? std::uint8_t{' '}
                               : static_cast<std::uint8_t>('0' + view.selected.day / 10),
        static_cast<std::uint8_t>('0' + view.selected.day % 10)};
    con.putAttrText(row, 3 * cell - 2, number, static_cast<std::uint8_t>(attribute));
}

void paintDateHeading(Console& con, const CalendarView& view) {
    const char* weekday =
        weekdayNames[weekdayOf(view.selected.day, view.selected.month, view.selected.year)];
    const char* month = monthNames[view.selected.month - 1];
    // The visible length without the trailing space: the names, two spaces, the day, a comma
    // and the year (four digits from year 1000 on).
    const int n = static_cast<int>(std::strlen(weekday) + std::strlen(month)) + 3 +
                  decimalDigits(view.selected.day) + decimalDigits(view.selected.year);
    con.setCursor(kDateHeadingRow, 1);
    con.clearToEndOfLine();
    // "Wednesday July 15,1987" counts 9 + 4 + 3 + 2 + 4 = 22 columns, and the heading is centred
    // by that length.
    con.setCursor(kDateHeadingRow, (ConsoleState::kColumns - n) / 2);
    con.write((TextLine() << weekday << ' ' << month << ' ')
                  .number(view.selected.day)
                  .append(",")
                  .number(view.selected.year)
                  .append(" "));
}

void showSelectedDay(Console& con, CalendarView& view, const Month& month, SlotBar bar) {
    paintDateHeading(con, view);
    refreshSchedulePanel(con, view, month, bar);
}

void drawSlotLabels(Console& con) {
    for (int k = 0; k < kSlotsPerColumn; ++k) {
        con.write(kScheduleTopRow + k, 1, slotLabels[k]);
        con.write(kScheduleTopRow + k, 40, slotLabels[k + kSlotsPerColumn]);
    }
    // The border is written in two halves: the corner in column 0 with the line to 39, then 40 to
    // 78 with the corner in 79.
    con.setCursor(10, 0);
    con.writeChar(glyph::DoubleTopLeft);
    con.writeRepeated(glyph::DoubleHorizontal, 39);
    con.setCursor(10, 40);
    con.writeRepeated(glyph::DoubleHorizontal, 39);
    con.writeChar(glyph::DoubleTopRight);
}

void redrawMonthOnView(Console& con, CalendarView& view, const Month& month) {
    drawMonthGrid(con, view);
    markDay(con, view, attr::Reverse);
    // The panel is painted directly, not through refreshSchedulePanel, which would put the bar
    // back on slot 1. The stale flag must therefore be cleared here.
    view.scheduleStale = false;
    paintSchedulePanel(con, view, month, SlotBar::Hidden);
    highlightCurrentSlot(con, view, month);
}

}  // namespace korvelda::calendar
