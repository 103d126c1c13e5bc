// The month grid, the mark of the selected day, the date headings and the slot labels.
#pragma once

namespace korvelda {
struct App;
}  // namespace korvelda

namespace korvelda::calendar {

void drawMonthGrid(App& app);
void markDay(App& app, int attribute);
void showSelectedDateHeading(App& app);
void drawSlotLabels(App& app);

}  // namespace korvelda::calendar
