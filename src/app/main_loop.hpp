// Start-up, the key wait with its idle work, the main menu and the quit sequence.
#pragma once

#include "core/keys.hpp"

namespace korvelda {
struct App;
}  // namespace korvelda

namespace korvelda::app {

// Start-up, main loop and quit. Returns the exit status (0, or 1 after a failed save).
int runProgram(App& app);
// The key wait of the main loop: between keys it keeps the clock and the alarms going,
// blocking until a key or the next second of the program clock, never spinning.
KeyCode waitForKey(App& app);
void mainMenuKey(App& app, KeyCode key);
// The main screen again after the note pad or the calculator had the whole screen.
void redrawMainScreen(App& app);

}  // namespace korvelda::app
