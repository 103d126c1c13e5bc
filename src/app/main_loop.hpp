// Start-up, the key wait with its idle work, the main menu and the quit sequence.
#pragma once
#include <optional>

#include "core/error.hpp"
#include "core/keys.hpp"

namespace korvelda {
struct App;
}  // namespace korvelda

namespace korvelda::app {

// How a run ended: its exit status, and with status 1 what standard error is to say
// ("Cannot save NAME: REASON").
struct RunEnd {
    int status = 0;
    std::optional<Error> error;
};

// Start-up, main loop and quit. Status 0, or 1 after a failed save.
RunEnd runProgram(App& app);
// Start-up: the state's start values, the month and the notes, the title screen (which
// takes a key), then the main screen.
void startUp(App& app);
// One key of the main loop: the handler of the mode, the clock, and the quit with its saves.
// How the run ends once the program is to end; nothing while it goes on.
std::optional<RunEnd> handleMainLoopKey(App& app, KeyCode key);
// The key wait of the main loop: between keys it keeps the clock and the alarms going,
// blocking until a key or the next second of the program clock, never spinning.
KeyCode waitForKey(App& app);
void mainMenuKey(App& app, KeyCode key);
// The main screen again after the note pad or the calculator had the whole screen.
void redrawMainScreen(App& app);

}  // namespace korvelda::app
