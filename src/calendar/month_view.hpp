// The month grid, the mark of the selected day, the date headings and the slot labels.
#pragma once
#include "calendar/schedule_panel.hpp"

namespace korvelda {
struct App;
}  // namespace korvelda

namespace korvelda::calendar {

// The row of the selected day's heading, between the grid and the schedule panel.
constexpr int kDateHeadingRow = 9;

void drawMonthGrid(App& app);
void markDay(App& app, int attribute);
// The heading of the selected day on kDateHeadingRow, then the schedule panel refreshed
// with the bar given.
void showSelectedDateHeading(App& app, SlotBar bar = SlotBar::Shown);
void drawSlotLabels(App& app);
// The grid with the selected day marked and the schedule panel of the selected day drawn
// again, the bar on selSlot as before: the month on view after it was loaded again.
void redrawMonthOnView(App& app);

}  // namespace korvelda::calendar
