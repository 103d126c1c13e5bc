// Print Calendar: the list of the month's days to mark, and the printout of marked days.
#pragma once

namespace korvelda {
struct App;

void choosePrintDays(App& app);
void printChosenDays(App& app);

}  // namespace korvelda
