/*
 * Lets the user mark days of the month on view in a list, then prints the schedules of the marked
 * days. The marks and the list's current day live in CalendarView: openPrintList resets them,
 * printListKey changes them key by key, and closePrintList restores the screen before it prints.
 * The printout takes the marked days in ascending order, pairs them into blocks and sends
 * everything through one PrintJob, whose close tells whether it was printed.
 */
#include "calendar/print_calendar.hpp"

#include <algorithm>
#include <cstring>

#include "calendar/month_view.hpp"
#include "calendar/schedule_panel.hpp"
#include "core/app.hpp"
#include "core/dates.hpp"
#include "core/printer.hpp"
#include "core/prompts.hpp"
#include "core/text_line.hpp"

namespace korvelda::calendar {

namespace {

constexpr std::uint8_t kUnmarked = '_';
constexpr std::uint8_t kMarked = glyph::Block;

struct ListPlace {
    int row, nameColumn, numberColumn, markColumn;
};

// Where day d stands on the list: three columns of up to eleven days on rows 11 to 21.
ListPlace listPlace(int day) {
    // Day 11 ends the first column on row 21 and day 12 opens the second on row 11; day 22 is on
    // row 21 again, day 23 on row 11, and day 31 on row 19.
    if (day <= 11) return {10 + day, 0, 10, 13};
    if (day <= 22) return {day - 1, 19, 29, 32};
    return {day - 12, 39, 49, 52};
}

void printSlotText(PrintJob& job, const std::optional<Appointment>& slot) {
    // The first 31 of the 32 text characters, byte for byte; blanks for an empty slot.
    const Appointment printed = slot.value_or(Appointment());
    for (std::size_t k = 0; k + 1 < printed.text().size(); ++k) job.putByte(printed.text()[k]);
}

bool marked(const CalendarView& view, int day) {
    return view.markedForPrint[static_cast<std::size_t>(DayIndex::ofDayOfMonth(day).index())];
}

// The search includes the day it starts from. 0 can mean that no marked day is left because days
// count from 1.
int nextMarkedDay(const CalendarView& view, int from) {
    for (int d = from; d <= kMaxDaysInMonth; ++d) {
        if (marked(view, d)) return d;
    }
    return 0;
}

int markedDays(const CalendarView& view) {
    return static_cast<int>(
        std::count(view.markedForPrint.begin(), view.markedForPrint.end(), true));
}

// One block: the heading of one or two days, then their 22 slot lines side by side.
void printBlock(PrintJob& job, const CalendarView& view, const Month& monthOnView, int left,
                int right) {
    const char* month = monthNames[view.selected.month - 1];
    const char* leftWeekday =
        weekdayNames[weekdayOf(left, view.selected.month, view.selected.year)];
    job.write("\n");
    job.write(TextLine()
                  .append("      ")
                  .append(leftWeekday)
                  .append(",")
                  .append(month)
                  .append(" ")
                  .number(left)
                  .append(",")
                  .number(view.selected.year));
    // A right day of 0 means the block has one day only; the heading and each slot line then end
    // after the left half.
    if (right != 0) {
        // The right heading starts in column 48.
        const int used = static_cast<int>(std::strlen(leftWeekday) + std::strlen(month)) +
                         decimalDigits(left) + decimalDigits(view.selected.year) + 9;
        for (int c = used; c < 48; ++c) job.write(" ");
        job.write(
            TextLine()
                .append(weekdayNames[weekdayOf(right, view.selected.month, view.selected.year)])
                .append(",")
                .append(month)
                .append(" ")
                .number(right)
                .append(",")
                .number(view.selected.year));
    }
    job.write("\n\n");
    // Slots are numbered from 1 for SlotIndex::ofNumber, while slotLabels counts from 0.
    for (int s = 1; s <= kSlotsPerDay; ++s) {
        job.write(slotLabels[s - 1]).write(" ");
        printSlotText(job, monthOnView.at(DayIndex::ofDayOfMonth(left), SlotIndex::ofNumber(s)));
        if (right != 0) {
            job.write("    ").write(slotLabels[s - 1]).write(" ");
            printSlotText(job,
                          monthOnView.at(DayIndex::ofDayOfMonth(right), SlotIndex::ofNumber(s)));
        }
        job.write("\n");
    }
    job.write("\n\n\n");
}

// The mark of day d as the list shows it.
void paintListMark(Console& con, const CalendarView& view, int day) {
    const ListPlace p = listPlace(day);
    con.setCursor(p.row, p.markColumn);
    con.writeChar(marked(view, day) ? kMarked : kUnmarked);
}

// The cursor on the mark of the list's day, shown: where the list waits for its key.
void placeListCursor(Console& con, const CalendarView& view) {
    const ListPlace p = listPlace(view.printListDay);
    con.setCursor(p.row, p.markColumn);
    con.showCursor();
}

// The printout of the marked days: two days a block, two blocks a page.
void writeChosenDays(PrintJob& job, const CalendarView& view, const Month& month) {
    int d = 1;
    int blocksOnPage = 0;
    // The days still to print, counted down two a block.
    int toPrint = markedDays(view);
    // With days 3, 10 and 20 marked, the first round prints 3 beside 10 and leaves toPrint at 1;
    // the second finds 20, looks for no partner, and toPrint falls to -1, which ends the loop.
    while (toPrint > 0) {
        const int left = nextMarkedDay(view, d);
        if (left == 0) break;
        int right = 0;
        // d follows the last day put into the block, so the next search can go on from there.
        d = left;
        if (toPrint > 1) {
            right = nextMarkedDay(view, left + 1);
            if (right != 0) d = right;
        }
        printBlock(job, view, month, left, right);
        toPrint -= 2;
        if (++blocksOnPage == 2) {
            // 12 is the ASCII form feed, which ends the page after its second block.
            job.putByte(12);
            blocksOnPage = 0;
        }
        if (toPrint > 0) {
            job.write("\n");
            // nextMarkedDay would find the day just printed again if d were not moved past it.
            ++d;
        }
    }
}

}  // namespace

void startPrintList(CalendarView& view) {
    view.markedForPrint.fill(false);
    view.printListDay = 1;
}

void nextListDay(CalendarView& view) {
    const int length = daysInMonth(view.selected.month, view.selected.year);
    // The wrap uses the length of the selected month, so the cursor does not reach days that the
    // list does not show.
    view.printListDay = view.printListDay < length ? view.printListDay + 1 : 1;
}

void togglePrintMark(CalendarView& view) {
    bool& mark = view.markedForPrint[static_cast<std::size_t>(
        DayIndex::ofDayOfMonth(view.printListDay).index())];
    mark = !mark;
}

void paintPrintList(Console& con, const CalendarView& view) {
    con.setCursor(kDateHeadingRow, 0);
    // Clears from the heading row down, so the month grid above it stays on the screen while the
    // list is open.
    con.clearToEndOfScreen();
    const int length = daysInMonth(view.selected.month, view.selected.year);
    for (int d = 1; d <= length; ++d) {
        const ListPlace p = listPlace(d);
        con.write(p.row, p.nameColumn, monthNames[view.selected.month - 1]);
        con.write(p.row, p.numberColumn, TextLine().number(d, 2));
        paintListMark(con, view, d);
    }
    con.setCursor(kLegendTopRow, 0);
    con.write("<SPACEBAR> Move Cursor      <RETURN> Select/Erase Date to Print");
    con.write("     <F10> Quit");
    // Must come last, since the writes before it move the cursor.
    placeListCursor(con, view);
}

void openPrintList(Console& con, CalendarView& view) {
    startPrintList(view);
    paintPrintList(con, view);
}

// Enter and Space share the step to the next day at the end; F10 and unknown keys return before
// it. Close only hides the cursor here, and the screen is left for closePrintList to restore.
ToolKey printListKey(Console& con, CalendarView& view, KeyCode k) {
    if (k == key::Enter) {
        togglePrintMark(view);
        // The mark is repainted before nextListDay changes printListDay; afterwards the wrong day
        // would be drawn.
        paintListMark(con, view, view.printListDay);
    } else if (k == key::F10) {
        con.hideCursor();
        return ToolKey::Close;
    } else if (k != key::Space) {
        con.beep();
        placeListCursor(con, view);
        return ToolKey::Handled;
    }
    nextListDay(view);
    placeListCursor(con, view);
    return ToolKey::Handled;
}

void closePrintList(const PrintDesk& desk, CalendarState& calendar) {
    Console& con = desk.con;
    CalendarView& view = calendar.view;
    // The list has overwritten the panel. Without the stale flag, showSelectedDay would skip the
    // repaint when neither the selected nor the previous day has appointments. The repaint also
    // puts the bar on slot 1.
    view.scheduleStale = true;
    con.scrollWindowUp(0, 10, 0, kLegendTopRow, ConsoleState::kColumns - 1);
    drawSlotLabels(con);
    showSelectedDay(con, view, calendar.loaded.month, SlotBar::Shown);
    markDay(con, view, attr::Reverse);
    showMainMenuLegend(con);
    // Printing comes after all the drawing, so that a printer report on the prompt row is not
    // painted over. With no day marked, no print job is opened.
    if (markedDays(view) != 0) printChosenDays(desk, calendar);
}

void printChosenDays(const PrintDesk& desk, const CalendarState& calendar) {
    PrintJob job(desk.printer);
    writeChosenDays(job, calendar.view, calendar.loaded.month);
    // The result is taken once, at the close; the writes before it are not checked one by one.
    if (const PrintResult r = job.close(); !r.printed) {
        askAfterPrinterFailure(desk, kPromptRow, kPromptColumn, r.reason);
    }
}

}  // namespace korvelda::calendar
