// Print Calendar: the list of the month's days to mark, and the printout of marked days.
#pragma once
#include "core/keys.hpp"
#include "core/modes.hpp"

namespace korvelda {
struct App;
}  // namespace korvelda

namespace korvelda::calendar {

// The main menu's F4 opens the list of the days of the month on view, none marked, the cursor
// on the 1st. A tool of the main loop: Space moves to the next day, Enter marks or unmarks
// the day and moves on, other keys beep, F10 closes it.
void openPrintList(App& app);
ToolKey printListKey(App& app, KeyCode key);
// After F10: the lower main screen back, then the printout of the marked days.
void closePrintList(App& app);
void printChosenDays(App& app);

}  // namespace korvelda::calendar
