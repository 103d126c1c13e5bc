// Placeholders until calendar mode and Print Calendar are built: their keys beep.
#include "calendar/calendar_mode.hpp"
#include "calendar/print_calendar.hpp"
#include "shell/app.hpp"
#include "shell/main_loop.hpp"

namespace korvelda {
void showCalendarLegend(App& app) { showMainMenuLegend(app); }
void calendarKey(App& app, KeyCode) {
    app.ps.programMode = mode::MainMenu;
    app.con.consolePutChar(7);
}
void choosePrintDays(App& app) { app.con.consolePutChar(7); }
void printChosenDays(App&) {}
}  // namespace korvelda
