// Start-up, the key wait with its idle work, the main menu and the quit sequence.
#pragma once
#include <cstdint>
#include <optional>

#include "core/calendar_view.hpp"
#include "core/error.hpp"
#include "core/keys.hpp"

namespace korvelda {
class Console;
struct App;
}  // namespace korvelda

namespace korvelda::app {

// How a run ended: its exit status, and with status 1 what standard error is to say
// ("Cannot save NAME: REASON").
struct RunEnd {
    int status = 0;
    std::optional<Error> error;
    // The terminal gave no more keys (a test's script ran out): the run stopped where it
    // stood, at its key wait, with nothing saved.
    bool keysEnded = false;
};

// Start-up, main loop and quit. Status 0, or 1 after a failed save.
RunEnd runProgram(App& app);
// Start-up: the state's start values, the month and the notes, then the title screen, which
// the main loop's first key takes away for the main screen.
void startUp(App& app);
// One key of the main loop: the handler of the mode, the clock, and the quit with its saves.
// How the run ends once the program is to end; nothing while it goes on.
std::optional<RunEnd> handleMainLoopKey(App& app, KeyCode key);
// The rule of the idle work (the clock, today's date, the alarms, the chime, a month saved by
// another program): it runs only while the main screen waits for a key, in the main menu,
// calendar mode or time mode, with no typed field or question open. While the note pad, the
// calculator, the Print Calendar list, the title screen or any question waits for its key the clock
// stands still, and what falls due meanwhile does not sound.
bool letsIdleWorkRun(const App& app);
// A typed field (App::linePrompt) or a question of one key (App::keyQuestion) is open: the
// main loop's next key is its.
bool waitsForAnswer(const App& app);
// The modes of the tools that have the screen until their F10: the note pad, the calculator
// and the Print Calendar list. Their keys go to the tool alone (no row-8 message is dismissed,
// no clock drawn after them).
bool isTool(ProgramMode mode);
// The key wait of the main loop: where letsIdleWorkRun allows it, the idle work between keys,
// blocking until a key or the next second of the program clock, never spinning; otherwise a
// plain wait for the key. Nothing when the terminal gives no more keys.
std::optional<KeyCode> waitForKey(App& app);
// korvelda --keys, a program of its own: the key test (KeyDiagnostic) fed every key until
// F10 (no idle work); returns the exit status (0).
int runKeyDiagnostic(Console& con);
void mainMenuKey(App& app, KeyCode key);
// Which legend the main screen shows.
enum class MainScreenLegend : std::uint8_t { MainMenu, Time };
// The whole main screen from the state, on a cleared screen: the grid with the selected day
// marked, the TODAY box, the slot labels, the heading and the schedule panel with its bar (the
// panel as showSelectedDay leaves it), and the legend. Start-up, the return from the note pad
// and the calculator, and Reset Date and Reset Time show it.
void showMainScreen(App& app, MainScreenLegend legend);
// The main screen again after the note pad or the calculator had the whole screen.
void redrawMainScreen(App& app);

}  // namespace korvelda::app
