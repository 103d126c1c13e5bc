// Placeholders until the calendar is built: it draws nothing, its keys beep.
// Each function here is replaced by the real one in its own file.
#include "calendar/calendar_mode.hpp"
#include "calendar/month_file.hpp"
#include "calendar/month_view.hpp"
#include "calendar/print_calendar.hpp"
#include "calendar/schedule_panel.hpp"
#include "shell/app.hpp"
#include "shell/main_loop.hpp"

namespace korvelda {
void drawMonthGrid(App&) {}
void markDay(App&, int) {}
void showSelectedDateHeading(App&) {}
void showTodayDate(App&) {}
void drawSlotLabels(App&) {}
void loadMonth(App&) {}
bool saveMonth(App&) { return true; }
void refreshSchedulePanel(App&) {}
void highlightCurrentSlot(App&) {}
void showCalendarLegend(App& app) { showMainMenuLegend(app); }
void calendarKey(App& app, KeyCode) { app.ps.programMode = mode::MainMenu; app.con.consolePutChar(7); }
void choosePrintDays(App& app) { app.con.consolePutChar(7); }
void printChosenDays(App&) {}
}  // namespace korvelda
