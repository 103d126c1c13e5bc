// Calendar mode: moving through days and months, typing and erasing appointments.
#pragma once
#include "shell/keys.hpp"

namespace korvelda {
struct App;

void showCalendarLegend(App& app);
void calendarKey(App& app, KeyCode key);

}  // namespace korvelda
