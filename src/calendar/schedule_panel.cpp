#include "calendar/schedule_panel.hpp"

#include "core/month.hpp"

namespace korvelda::calendar {

namespace {

const std::optional<Appointment>& slotOfSelectedDay(const CalendarView& view, const Month& month,
                                                    int slot) {
    return month.at(DayIndex::ofDayOfMonth(view.selected.day), SlotIndex::ofNumber(slot));
}

// Writes the slot's text into its cells with the attribute, as far as it is shown (blanks
// for an empty slot). Each byte goes into its cell as a character (a 10 or a 7 in a file moves
// nothing and rings nothing); the cursor ends after the last cell written, as teletype output
// leaves it.
void writeSlotText(Console& con, const CalendarView& view, const Month& month, int slot,
                   std::uint8_t attribute) {
    const Appointment shown = slotOfSelectedDay(view, month, slot).value_or(Appointment());
    const auto [row, column] = slotPlace(slot);
    con.putAttrText(row, column, shown.shown(), attribute);
    con.setCursor(row, column + shown.shownLength());
}

bool dayHasAppointments(const Month& month, int day) {
    return day >= 1 && day <= kMaxDaysInMonth &&
           month[DayIndex::ofDayOfMonth(day)].hasAppointments();
}

}  // namespace

bool panelRedraws(const CalendarView& view, const Month& month, SlotBar bar) {
    return bar == SlotBar::Hidden || view.scheduleStale ||
           (view.previousDay && dayHasAppointments(month, *view.previousDay)) ||
           dayHasAppointments(month, view.selected.day);
}

bool settleSchedulePanel(CalendarView& view, const Month& month, SlotBar bar) {
    if (!panelRedraws(view, month, bar)) return false;
    view.slot = 1;
    view.scheduleStale = false;
    return true;
}

void refreshSchedulePanel(Console& con, CalendarView& view, const Month& month, SlotBar bar) {
    if (settleSchedulePanel(view, month, bar)) paintSchedulePanel(con, view, month, bar);
}

void paintSchedulePanel(Console& con, const CalendarView& view, const Month& month, SlotBar bar) {
    clearSchedulePanel(con);
    for (int left = 1; left <= kSlotsPerColumn; ++left) {
        const int right = left + kSlotsPerColumn;  // the slot beside it on the same row
        if (slotOfSelectedDay(view, month, left)) {
            writeSlotText(con, view, month, left, attr::Normal);
        }
        if (slotOfSelectedDay(view, month, right)) {
            writeSlotText(con, view, month, right, attr::Normal);
        }
    }
    if (bar == SlotBar::Hidden) return;
    highlightCurrentSlot(con, view, month);
}

void highlightCurrentSlot(Console& con, const CalendarView& view, const Month& month) {
    const int before = view.slot == 1 ? kSlotsPerDay : view.slot - 1;
    writeSlotText(con, view, month, before, attr::Normal);
    writeSlotText(con, view, month, view.slot, attr::Reverse);
}

void clearSchedulePanel(Console& con) {
    con.scrollWindowUp(0, kScheduleTopRow, 7, kScheduleBottomRow, 39);
    con.scrollWindowUp(0, kScheduleTopRow, 46, kScheduleBottomRow, 78);
}

}  // namespace korvelda::calendar
