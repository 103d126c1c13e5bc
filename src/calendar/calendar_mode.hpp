// Calendar mode: moving through days and months, typing and erasing appointments.
#pragma once
#include <cstdint>

#include "core/keys.hpp"

namespace korvelda {
struct App;
}  // namespace korvelda

namespace korvelda::calendar {

void showCalendarLegend(App& app);
void calendarKey(App& app, KeyCode key);
// The appointment editor on the current slot (selSlot of selDay): up to 32 characters typed
// over the slot's text, ended by Enter or by the 32nd character.
void typeAppointment(App& app);
// Empties the current slot; the bar stays on it as 32 spaces.
void eraseCurrentSlot(App& app);

}  // namespace korvelda::calendar
