#include "core/app.hpp"

#include "core/dates.hpp"

namespace korvelda {

void readSystemDate(CalendarView& view, ProgramClock& clock) {
    const LocalTime t = clock.now();
    // A clock that has run past the calendar's last day reads as that day.
    view.selected = dateInCalendar(t.year, t.month, t.day);
}

void askAfterPrinterFailure(App& app, int row, int column, const std::string& reason) {
    app.printerReport = reportPrinterFailure(app.con, row, column, reason);
    app.keyQuestion = KeyQuestion::PrinterNotReady;
}

}  // namespace korvelda
