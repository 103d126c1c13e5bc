// The small routines every tool shares: the legend rows, and the typed answers and messages
// of row 8.
#pragma once
#include <string>

#include "core/keys.hpp"

namespace korvelda {
struct App;

// A mode's legend: rows 23 and 24 blanked, then each line written from column 1.
void showLegend(App& app, const char* upper, const char* lower);
void showMainMenuLegend(App& app);
// Backspace and Left of a typed answer on row 8: 1 when the last of count characters was
// blanked, 2 for an empty answer, 0 when key is not an erasing key.
int promptBackspace(App& app, KeyCode key, int count, int startColumn);
// message on row 8 from column 25 (the rest of the row cleared first), with a beep.
void showRowEightMessage(App& app, const std::string& message);
// Row 8 from column 25 blank again.
void clearRowEight(App& app);

}  // namespace korvelda
