#include "calendar/schedule_panel.hpp"

#include "core/app.hpp"
#include "core/month.hpp"

namespace korvelda::calendar {

namespace {

const std::optional<Appointment>& slotOfSelectedDay(const App& app, int slot) {
    return app.monthOnView.month.at(DayIndex::ofDayOfMonth(app.view.selected.day),
                                    SlotIndex::ofNumber(slot));
}

// Writes the slot's text into its cells with the attribute, as far as it is shown (blanks
// for an empty slot). Each byte goes into its cell as a character (a 10 or a 7 in a file moves
// nothing and rings nothing); the cursor ends after the last cell written, as teletype output
// leaves it.
void writeSlotText(App& app, int slot, std::uint8_t attribute) {
    Console& con = app.con;
    const Appointment shown = slotOfSelectedDay(app, slot).value_or(Appointment());
    const auto [row, column] = slotPlace(slot);
    const int k = shown.shownLength();
    con.putAttrText(row, column, shown.shown(), attribute);
    con.setCursor(row, column + k);
}

bool dayHasAppointments(const Month& month, int day) {
    return day >= 1 && day <= kMaxDaysInMonth &&
           month[DayIndex::ofDayOfMonth(day)].hasAppointments();
}

}  // namespace

void refreshSchedulePanel(App& app, SlotBar bar) {
    CalendarView& view = app.view;
    const bool redraw = bar == SlotBar::Hidden || view.scheduleStale ||
                        dayHasAppointments(app.monthOnView.month, view.previousDay) ||
                        dayHasAppointments(app.monthOnView.month, view.selected.day);
    if (!redraw) return;
    view.slot = 1;
    view.scheduleStale = false;
    clearSchedulePanel(app);
    for (int left = 1; left <= kSlotsPerColumn; ++left) {
        const int right = left + kSlotsPerColumn;  // the slot beside it on the same row
        if (slotOfSelectedDay(app, left)) writeSlotText(app, left, attr::Normal);
        if (slotOfSelectedDay(app, right)) writeSlotText(app, right, attr::Normal);
    }
    if (bar == SlotBar::Hidden) return;
    highlightCurrentSlot(app);
}

void highlightCurrentSlot(App& app) {
    CalendarView& view = app.view;
    if (view.slot > kSlotsPerDay || view.slot < 1) view.slot = 1;
    const int before = view.slot == 1 ? kSlotsPerDay : view.slot - 1;
    writeSlotText(app, before, attr::Normal);
    writeSlotText(app, view.slot, attr::Reverse);
}

void clearSchedulePanel(App& app) {
    app.con.scrollWindowUp(0, kScheduleTopRow, 7, kScheduleBottomRow, 39);
    app.con.scrollWindowUp(0, kScheduleTopRow, 46, kScheduleBottomRow, 78);
}

}  // namespace korvelda::calendar
