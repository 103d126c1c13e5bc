// Print Calendar: the list of the month's days to mark, and the printout of marked days.
#pragma once
#include "core/calendar_view.hpp"
#include "core/console.hpp"
#include "core/keys.hpp"
#include "core/modes.hpp"

namespace korvelda {
struct PrintDesk;
}  // namespace korvelda

namespace korvelda::calendar {

// The list's state, in the month on view. Opened: no day marked, the cursor on the 1st.
// Space moves the cursor to the next day, after the month's last day to the 1st; Enter
// marks an unmarked day or unmarks a marked one (and moves on as Space does).
void startPrintList(CalendarView& view);
void nextListDay(CalendarView& view);
void togglePrintMark(CalendarView& view);

// The list as the view says: each day of the month with its mark, the legend, and the
// cursor shown on the mark of the list's day.
void paintPrintList(Console& con, const CalendarView& view);

// The main menu's F4 opens the list of the days of the month on view, none marked, the cursor
// on the 1st. A tool of the main loop: Space moves to the next day, Enter marks or unmarks
// the day and moves on, other keys beep, F10 closes it.
void openPrintList(Console& con, CalendarView& view);
ToolKey printListKey(Console& con, CalendarView& view, KeyCode key);
// After F10: the lower main screen back, then the printout of the marked days; a printer
// that refuses it leaves its report open (KeyQuestion::PrinterNotReady) on row 8.
void closePrintList(const PrintDesk& desk, CalendarState& calendar);
void printChosenDays(const PrintDesk& desk, const CalendarState& calendar);

}  // namespace korvelda::calendar
