#include "calendar/schedule_panel.hpp"

#include "core/app.hpp"
#include "core/month.hpp"

namespace korvelda::calendar {

namespace {

const std::optional<Appointment>& slotOfSelectedDay(const App& app, int slot) {
    return app.monthOnView.month.at(DayIndex::ofDayOfMonth(app.ps.selDay),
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
    con.putAttrText(row, column, shown.text().data(), k, attribute);
    con.setCursor(row, column + k);
}

bool dayHasAppointments(const ProgramState& ps, int day) {
    return day >= 0 && day <= kMaxDaysInMonth && ps.dayHasAppointments[day] != 0;
}

}  // namespace

void refreshSchedulePanel(App& app, SlotBar bar) {
    ProgramState& ps = app.ps;
    const bool redraw = bar == SlotBar::Hidden || ps.scheduleStale == 1 ||
                        dayHasAppointments(ps, ps.previousDay) || dayHasAppointments(ps, ps.selDay);
    if (!redraw) return;
    ps.selSlot = 1;
    ps.scheduleStale = 0;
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
    ProgramState& ps = app.ps;
    if (ps.selSlot > kSlotsPerDay || ps.selSlot < 1) ps.selSlot = 1;
    const int before = ps.selSlot == 1 ? kSlotsPerDay : ps.selSlot - 1;
    writeSlotText(app, before, attr::Normal);
    writeSlotText(app, ps.selSlot, attr::Reverse);
}

void clearSchedulePanel(App& app) {
    app.con.scrollWindowUp(0, kScheduleTopRow, 7, kScheduleBottomRow, 39);
    app.con.scrollWindowUp(0, kScheduleTopRow, 46, kScheduleBottomRow, 78);
}

}  // namespace korvelda::calendar
