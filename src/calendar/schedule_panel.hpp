// The appointment book of the selected day and its reverse-video bar.
//
// Slots 1..11 stand on rows 11..21 from column 7, slots 12..22 on rows 11..21 from
// column 46. A slot's text is shown up to its first byte 13 (normally the terminator after
// 32 characters); every other byte is shown as its character, never acted on.
#pragma once

namespace korvelda {
struct App;
}  // namespace korvelda

namespace korvelda::calendar {

// Where the text of slot s (1..22) of the day on view starts on the screen.
struct SlotPlace {
    int row, column;
};
constexpr SlotPlace slotPlace(int slot) {
    return slot <= 11 ? SlotPlace{10 + slot, 7} : SlotPlace{slot - 1, 46};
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

}  // namespace korvelda::calendar
