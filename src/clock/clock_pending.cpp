// Placeholders until the clock is built: no box, no clock, no alarms; time mode beeps.
#include "clock/alarm_watcher.hpp"
#include "clock/time_mode.hpp"
#include "clock/today_box.hpp"
#include "shell/app.hpp"
#include "shell/main_loop.hpp"

namespace korvelda {
void showClock(App&) {}
void drawTodayBox(App&) {}
void watchAlarms(App&) {}
void drawTimeLegend(App& app) { showMainMenuLegend(app); }
void timeModeKey(App& app, KeyCode) { app.ps.programMode = mode::MainMenu; app.con.consolePutChar(7); }
}  // namespace korvelda
