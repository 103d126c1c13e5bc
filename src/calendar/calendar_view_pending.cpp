// Placeholders until the month view, the month files and the schedule panel are built.
#include "calendar/month_file.hpp"
#include "calendar/month_view.hpp"
#include "calendar/schedule_panel.hpp"
#include "shell/app.hpp"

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
}  // namespace korvelda
