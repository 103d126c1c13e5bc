// The appointment book of the selected day and its reverse-video bar.
//
// Slots 1..11 stand on rows 11..21 from column 7, slots 12..22 on rows 11..21 from
// column 46. A slot's text is shown up to its first byte 13 (all 32 characters when it has
// none); every other byte is shown as its character, never acted on.
#pragma once
#include "core/calendar_view.hpp"
#include "core/console.hpp"
#include "core/month.hpp"

namespace korvelda::calendar {

// The panel's rows, and the slots each of its two columns holds.
constexpr int kScheduleTopRow = 11;
constexpr int kScheduleBottomRow = 21;
constexpr int kSlotsPerColumn = kSlotsPerDay / 2;

// Where the text of slot s (1..22) of the day on view starts on the screen.
struct SlotPlace {
    int row, column;
};
constexpr SlotPlace slotPlace(int slot) {
    return slot <= kSlotsPerColumn ? SlotPlace{kScheduleTopRow - 1 + slot, 7}
                                   : SlotPlace{kScheduleTopRow - 1 + slot - kSlotsPerColumn, 46};
}

// Whether a redraw of the panel carries the bar. Hidden: the panel is redrawn whatever it
// holds and the bar left off, as the search shows a day for its hits.
enum class SlotBar { Shown, Hidden };

// Whether showing the selected day redraws the panel: the schedule is stale, the bar is
// Hidden, or the day before or the day now selected has appointments.
bool panelRedraws(const CalendarView& view, const Month& month, SlotBar bar);
// What showing the selected day changes: when panelRedraws, the bar goes back to slot 1 and
// the schedule is current, and it gives true (the panel is to be painted); otherwise it
// changes nothing and gives false.
bool settleSchedulePanel(CalendarView& view, const Month& month, SlotBar bar);
// settleSchedulePanel, then the panel painted when it gave true; otherwise panel, bar and slot
// are left as they are.
void refreshSchedulePanel(Console& con, CalendarView& view, const Month& month,
                          SlotBar bar = SlotBar::Shown);

// Painters: they read the state and change none of it.
// The panel of the selected day: cleared, the texts of its appointments, and with the bar
// Shown the bar on view.slot.
void paintSchedulePanel(Console& con, const CalendarView& view, const Month& month, SlotBar bar);
// The bar on view.slot, and the slot before it (slot 22 before slot 1) in normal video.
void highlightCurrentSlot(Console& con, const CalendarView& view, const Month& month);
// Blanks the text of both columns of the panel (the labels stay).
void clearSchedulePanel(Console& con);

}  // namespace korvelda::calendar
