#include "calendar/print_calendar.hpp"

#include <cstring>

#include "calendar/month_view.hpp"
#include "calendar/schedule_panel.hpp"
#include "core/app.hpp"
#include "core/dates.hpp"
#include "core/printer.hpp"
#include "core/prompts.hpp"

namespace korvelda::calendar {

namespace {

constexpr std::uint8_t kUnmarked = '_';
constexpr std::uint8_t kMarked = 254;  // the block character

struct ListPlace {
    int row, nameColumn, numberColumn, markColumn;
};

// Where day d stands on the list: three columns of up to eleven days on rows 11 to 21.
ListPlace listPlace(int day) {
    if (day <= 11) return {10 + day, 0, 10, 13};
    if (day <= 22) return {day - 1, 19, 29, 32};
    return {day - 12, 39, 49, 52};
}

void printSlotText(PrintJob& job, const std::optional<Appointment>& slot) {
    // The first 31 of the 32 text characters, byte for byte; blanks for an empty slot.
    const Appointment printed = slot.value_or(Appointment());
    for (std::size_t k = 0; k + 1 < printed.text().size(); ++k) job.putByte(printed.text()[k]);
}

int nextMarkedDay(const ProgramState& ps, int from) {
    for (int d = from; d <= kMaxDaysInMonth; ++d) {
        if (ps.daySelectedForPrint[d] == 1) return d;
    }
    return 0;
}

// One block: the heading of one or two days, then their 22 slot lines side by side.
void printBlock(App& app, PrintJob& job, int left, int right) {
    const ProgramState& ps = app.ps;
    const char* month = monthNames[ps.selMonth - 1];
    const char* leftWeekday = weekdayNames[weekdayOf(left, ps.selMonth, ps.selYear)];
    job.print("\n");
    job.print("      %s,%s %d,%d", leftWeekday, month, left, ps.selYear);
    if (right != 0) {
        // The right heading starts in column 48.
        const int used = static_cast<int>(std::strlen(leftWeekday) + std::strlen(month)) +
                         decimalDigits(left) + decimalDigits(ps.selYear) + 9;
        for (int c = used; c < 48; ++c) job.print(" ");
        job.print("%s,%s %d,%d", weekdayNames[weekdayOf(right, ps.selMonth, ps.selYear)], month,
                  right, ps.selYear);
    }
    job.print("\n\n");
    for (int s = 1; s <= kSlotsPerDay; ++s) {
        job.print("%s ", slotLabels[s - 1]);
        printSlotText(
            job, app.monthOnView.month.at(DayIndex::ofDayOfMonth(left), SlotIndex::ofNumber(s)));
        if (right != 0) {
            job.print("    %s ", slotLabels[s - 1]);
            printSlotText(job, app.monthOnView.month.at(DayIndex::ofDayOfMonth(right),
                                                        SlotIndex::ofNumber(s)));
        }
        job.print("\n");
    }
    job.print("\n\n\n");
}

}  // namespace

void choosePrintDays(App& app) {
    Console& con = app.con;
    ProgramState& ps = app.ps;
    const int length = ps.monthLengths[ps.selMonth];

    con.setCursor(kDateHeadingRow, 0);
    con.clearToEndOfScreen();
    for (int d = 1; d <= length; ++d) {
        const ListPlace p = listPlace(d);
        con.setCursor(p.row, p.nameColumn);
        con.consolePrint("%s", monthNames[ps.selMonth - 1]);
        con.setCursor(p.row, p.numberColumn);
        con.consolePrint("%2d", d);
        con.setCursor(p.row, p.markColumn);
        con.consolePrint("_");
    }
    for (int d = 1; d <= kMaxDaysInMonth; ++d) ps.daySelectedForPrint[d] = 0;
    con.setCursor(kLegendTopRow, 0);
    con.consolePrint("<SPACEBAR> Move Cursor      <RETURN> Select/Erase Date to Print");
    con.consolePrint("     <F10> Quit");

    int day = 1;
    for (;;) {
        const ListPlace p = listPlace(day);
        con.setCursor(p.row, p.markColumn);
        con.showCursor();
        const KeyCode k = con.readKey();
        if (k == key::Enter) {
            if (con.readCharAtCursor() == kUnmarked) {
                con.consolePrint("%c", kMarked);
                ps.daySelectedForPrint[day] = 1;
                ++ps.printSelectionCount;
            } else {
                con.consolePrint("%c", kUnmarked);
                ps.daySelectedForPrint[day] = 0;
                --ps.printSelectionCount;
            }
        } else if (k == key::F10) {
            con.hideCursor();
            return;
        } else if (k != key::Space) {
            con.beep();
            continue;
        }
        day = day < length ? day + 1 : 1;
    }
}

void runPrintCalendar(App& app) {
    ProgramState& ps = app.ps;
    ps.printSelectionCount = 0;
    choosePrintDays(app);
    ps.scheduleStale = 1;
    app.con.scrollWindowUp(0, 10, 0, kLegendTopRow, ConsoleState::kColumns - 1);
    drawSlotLabels(app);
    showSelectedDateHeading(app, SlotBar::Shown);
    markDay(app, attr::Reverse);
    showMainMenuLegend(app);
    if (ps.printSelectionCount != 0) printChosenDays(app);
}

void printChosenDays(App& app) {
    ProgramState& ps = app.ps;
    PrintJob job(app);
    int d = 1;
    int blocksOnPage = 0;
    while (ps.printSelectionCount > 0) {
        const int left = nextMarkedDay(ps, d);
        if (left == 0) break;
        int right = 0;
        d = left;
        if (ps.printSelectionCount > 1) {
            right = nextMarkedDay(ps, left + 1);
            if (right != 0) d = right;
        }
        printBlock(app, job, left, right);
        ps.printSelectionCount -= 2;
        if (++blocksOnPage == 2) {
            job.putByte(12);
            blocksOnPage = 0;
        }
        if (ps.printSelectionCount > 0) {
            job.print("\n");
            ++d;
        }
    }
    if (const PrintResult r = job.close(); !r.printed) {
        reportPrinterFailure(app, kPromptRow, kPromptColumn, r.reason);
    }
}

}  // namespace korvelda::calendar
