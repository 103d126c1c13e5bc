// Print Calendar: the list of the month's days to mark, and the printout of marked days.
#pragma once

namespace korvelda {
struct App;
}  // namespace korvelda

namespace korvelda::calendar {

// The main menu's F4: the list of days to mark, the main screen back, then the printout
// of the marked days.
void runPrintCalendar(App& app);
void choosePrintDays(App& app);
void printChosenDays(App& app);

}  // namespace korvelda::calendar
