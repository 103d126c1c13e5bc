#include "core/app.hpp"

#include "core/dates.hpp"

namespace korvelda {

void readSystemDate(App& app) {
    const LocalTime t = app.clock.now();
    // A clock that has run past the calendar's last day reads as that day.
    app.calendar.view.selected = dateInCalendar(t.year, t.month, t.day);
}

}  // namespace korvelda
