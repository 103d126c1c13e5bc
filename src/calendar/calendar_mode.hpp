// Calendar mode: moving through days and months, typing and erasing appointments.
#pragma once
#include <cstdint>

#include "shell/keys.hpp"

namespace korvelda {
struct App;

void showCalendarLegend(App& app);
void calendarKey(App& app, KeyCode key);
// The appointment editor on the current slot (selSlot of selDay): up to 32 characters typed
// over the slot's text, ended by Enter or by the 32nd character.
void typeAppointment(App& app);
// Empties the current slot; the bar stays on it as 32 spaces.
void eraseCurrentSlot(App& app);

// Where the text of slot s (1..22) of the day on view starts on the screen.
struct SlotPlace {
    int row, column;
};
constexpr SlotPlace slotPlace(int slot) {
    return slot <= 11 ? SlotPlace{10 + slot, 7} : SlotPlace{slot - 1, 46};
}

// Writes ch at the cursor into the cell, keeping the cell's attribute, and moves one cell
// right, as teletype output does; the codes that teletype output acts on (7, 8, 10, 13)
// are shown as their glyphs instead.
void echoCharacter(App& app, std::uint8_t ch);

}  // namespace korvelda
