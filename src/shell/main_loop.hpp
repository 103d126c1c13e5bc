// The shell: start-up, the key wait with its idle work, the main menu, the quit sequence,
// and the small routines that every tool shares.
#pragma once
#include <string>

#include "shell/keys.hpp"

namespace korvelda {
struct App;

// The key wait of the main loop: between keys it keeps the clock and the alarms going,
// blocking until a key or the next second (at most 250 ms), never spinning.
KeyCode waitForKey(App& app);
// The system date into selDay, selMonth, selYear.
void readSystemDate(App& app);
void showMainMenuLegend(App& app);
// A mode's legend: rows 23 and 24 blanked, then each line written from column 1.
void showLegend(App& app, const char* upper, const char* lower);
void mainMenuKey(App& app, KeyCode key);
// Backspace and Left of a typed answer on row 8: 1 when the last of count characters was
// blanked, 2 for an empty answer, 0 when key is not an erasing key.
int promptBackspace(App& app, KeyCode key, int count, int startColumn);
// The main screen again after the note pad or the calculator had the whole screen.
void redrawMainScreen(App& app);
// message on row 8 from column 25 (the rest of the row cleared first), with a beep.
void showRowEightMessage(App& app, const std::string& message);
// Row 8 from column 25 blank again.
void clearRowEight(App& app);

}  // namespace korvelda
