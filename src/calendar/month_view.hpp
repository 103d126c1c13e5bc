// The month grid, the mark of the selected day, the date headings and the slot labels.
//
// The painters take the console and the state they show, and change no state.
#pragma once
#include "calendar/schedule_panel.hpp"
#include "core/calendar_view.hpp"
#include "core/console.hpp"
#include "core/month.hpp"

namespace korvelda::calendar {

// The row of the selected day's heading, between the grid and the schedule panel.
constexpr int kDateHeadingRow = 9;

// The month on view's grid: rows 0 to 9, columns 0 to 24.
void drawMonthGrid(Console& con, const CalendarView& view);
// The selected day's number in the grid, with the attribute.
void markDay(Console& con, const CalendarView& view, int attribute);
// The heading of the selected day on kDateHeadingRow.
void paintDateHeading(Console& con, const CalendarView& view);
// The slot labels of both columns and the top border of the panel.
void drawSlotLabels(Console& con);

// The selected day shown: its heading, then the schedule panel refreshed with the bar given
// (refreshSchedulePanel, which may put the bar back on slot 1).
void showSelectedDay(Console& con, CalendarView& view, const Month& month,
                     SlotBar bar = SlotBar::Shown);
// The month on view after it was loaded again: the grid with the selected day marked and the
// schedule panel of the selected day drawn again, the bar on its slot as before; the
// schedule is current.
void redrawMonthOnView(Console& con, CalendarView& view, const Month& month);

}  // namespace korvelda::calendar
