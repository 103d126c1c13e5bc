#include "core/app.hpp"

#include "core/dates.hpp"

namespace korvelda {

void readSystemDate(CalendarView& view, ProgramClock& clock) {
    const LocalTime t = clock.now();
    // A clock that has run past the calendar's last day reads as that day.
    view.selected = dateInCalendar(t.year, t.month, t.day);
}

void askAfterPrinterFailure(const PrintDesk& desk, int row, int column, const std::string& reason) {
    desk.report = reportPrinterFailure(desk.con, row, column, reason);
    desk.keyQuestion = KeyQuestion::PrinterNotReady;
}

}  // namespace korvelda
