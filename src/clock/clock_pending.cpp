// Placeholders until the clock is built: no box frame, no clock, no alarms; time mode beeps.
#include "clock/alarm_watcher.hpp"
#include "clock/time_mode.hpp"
#include "clock/today_box.hpp"
#include "shell/app.hpp"
#include "calendar/month_view.hpp"
#include "shell/main_loop.hpp"

namespace korvelda {
void showClock(App&) {}
// Until the box is drawn, its date lines and the chain below them still are.
void drawTodayBox(App& app) { showTodayDate(app); }
void watchAlarms(App&) {}
void drawTimeLegend(App& app) { showMainMenuLegend(app); }
void timeModeKey(App& app, KeyCode) { app.ps.programMode = mode::MainMenu; app.con.consolePutChar(7); }
}  // namespace korvelda
