// Time mode: Reset Date, Reset Time, Set Alarm, Set Chime, Set Appointment Alarms.
#pragma once
#include "shell/keys.hpp"

namespace korvelda {
struct App;

void drawTimeLegend(App& app);
void timeModeKey(App& app, KeyCode key);

}  // namespace korvelda
