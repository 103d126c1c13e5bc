#include "core/app.hpp"

#include "core/dates.hpp"

namespace korvelda {

void readSystemDate(App& app) {
    const LocalTime t = app.clock.now();
    // A clock that has run past the calendar's last day reads as that day.
    const CalendarDate d = dateInCalendar(t.year, t.month, t.day);
    app.view.selected.day = static_cast<std::int16_t>(d.day);
    app.view.selected.month = static_cast<std::int16_t>(d.month);
    app.view.selected.year = static_cast<std::int16_t>(d.year);
}

}  // namespace korvelda
