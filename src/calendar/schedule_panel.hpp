// The appointment book of the selected day and its reverse-video bar.
//
// Slots 1..11 stand on rows 11..21 from column 7, slots 12..22 on rows 11..21 from
// column 46. A slot's text is shown up to its first byte 13 (all 32 characters when it has
// none); every other byte is shown as its character, never acted on.
#pragma once
#include "core/month.hpp"

namespace korvelda {
struct App;
}  // namespace korvelda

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

// Redraws the panel when the schedule is stale, the bar is Hidden, or the day before or the
// day now selected has appointments; otherwise leaves panel, bar and selSlot as they are. A
// redraw sets selSlot to 1 and, with the bar Shown, puts the bar there.
void refreshSchedulePanel(App& app, SlotBar bar = SlotBar::Shown);
// Puts the bar on selSlot (1 when above 22) and rewrites the slot before it in normal video.
void highlightCurrentSlot(App& app);
// Blanks the text of both columns of the panel (the labels stay); selSlot is left as it is.
void clearSchedulePanel(App& app);

}  // namespace korvelda::calendar
