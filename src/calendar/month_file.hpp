// The month on view in memory and its file on disk.
#pragma once

namespace korvelda {
struct App;

// Makes the table and the day flags hold the file of selMonth/selYear.
void loadMonth(App& app);
// Ends the month on view: writes it when it was changed, empties the table. False when the
// write failed: then the file, the table and the flags are as before, and app.saveError says
// "Cannot save NAME: REASON".
bool saveMonth(App& app);

}  // namespace korvelda
