// Calendar mode: moving through days and months, typing and erasing appointments.
#pragma once
#include <cstdint>

#include "core/keys.hpp"
#include "core/line_editor.hpp"
#include "core/month.hpp"

namespace korvelda {
struct App;
}  // namespace korvelda

namespace korvelda::calendar {

void showCalendarLegend(Console& con);
void calendarKey(App& app, KeyCode key);
// The appointment's text typed at (row, column): 32 characters, ended by Enter or by the
// 32nd. At the first place every key is a character, after it only 32 to 128 are, and any
// other key beeps (Esc too); Backspace blanks the last cell, at the first place nothing.
constexpr LineField appointmentField(int row, int column) {
    return {.row = row,
            .column = column,
            .room = kSlotTextLength,
            .keys = LineKeys::PcText,
            .store = LineStore::Key,
            .erase = LineErase::InPlace,
            .other = LineOther::BeepInPlace,
            .full = LineFull::Ends,
            .enterMinimum = 0,
            .escCancels = false};
}

// The appointment editor on the current slot (slot of selected.day): its text typed over the
// slot's; Enter blanks the rest of the stored text (the cells keep what they show until the
// panel is redrawn).
void typeAppointment(App& app);
// Empties the current slot; the bar stays on it as 32 spaces.
void eraseCurrentSlot(App& app);

}  // namespace korvelda::calendar
