// Calendar mode: moving through days and months, typing and erasing appointments.
#pragma once
#include <array>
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

// Ins: the appointment editor opened on the current slot of the selected day (the main loop
// feeds it), its text typed over the slot's; the month counts as changed from here on.
void beginAppointment(App& app);
// When the typing ends: Enter blanks the rest of the stored text (the cells keep what they
// show until the panel is redrawn); the schedule is to be drawn afresh.
void finishAppointment(App& app, const LineResult& typed);
// F4's answer ended: the month it names comes on view (see changeMonth's refusals).
void finishMonthAnswer(App& app, const LineResult& typed, const LineAnswer& answer);
// Empties the current slot; the bar stays on it as 32 spaces.
void eraseCurrentSlot(App& app);

}  // namespace korvelda::calendar
