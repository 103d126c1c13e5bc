// The search of calendar mode: a text found in the month's appointments, hit by hit.
#pragma once

namespace korvelda {
struct App;
}  // namespace korvelda

namespace korvelda::calendar {

// Asks "Search for: " on row 8, then shows every place of the month's appointments that
// holds the text (a to z matched without regard to case), blinking, asking whether to go
// on. Afterwards the day selected before is on view again with the bar on slot 1.
void searchAppointments(App& app);

}  // namespace korvelda::calendar
