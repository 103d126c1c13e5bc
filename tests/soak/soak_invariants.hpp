// What must hold of a running program whenever it waits for a key, and of the data
// directory after a run: the checks of the soak. Each gives nothing when all is well, or a
// sentence naming what is wrong.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/app.hpp"

namespace korvelda::soak {

using Failure = std::optional<std::string>;

// Where the program waits for its next key.
enum class Wait {
    MainLoop,  // waitForKey, in the main menu, calendar mode or time mode
    Prompt,    // readKey: the title screen, a question, the note pad, the calculator
};

// The key legends of the three modes the main loop serves (rows 23 and 24), as the
// program's own legend writers draw them on a blank screen.
struct Legends {
    Cell rows[3][2][ConsoleState::kColumns];  // main menu, calendar, time
};
Legends captureLegends();

// The cursor inside 80x25, and no attribute but 0, 7, 112 and 135 on the screen.
Failure checkScreen(const ConsoleState& cs);

// The state's indices and registers in their ranges. calculatorOpen tells the calculator's
// key loop from the note pad's while a tool has the screen.
Failure checkState(const App& app, Wait wait, bool calculatorOpen);

// While the main loop waits: the mode's legend on rows 23 and 24, DisplayAttribute 7, and
// the day flags agreeing with the appointments of the month on view.
Failure checkMainLoop(const App& app, const Legends& legends);

// Right after the main loop's idle work ran at polledAt (the program clock's time): today
// is that date, no alarm in force is due in that minute, and the chime is marked as sounded
// exactly in a chime minute.
Failure checkAfterPoll(const App& app, const LocalTime& polledAt);

// The data directory after a run: only month files, notepad.dat and LPT1.prn stand there,
// and every data file decodes and encodes again to the same bytes.
Failure checkDataFiles(const std::string& dir);

// After a run that ended normally: the notes on disk are the notes in the table, and the
// month on view, if the table still holds it, is its file on disk.
Failure checkSavedTables(const App& app);

// The messages of the alarms and chimes that sounded: each the long clock ("It is now",
// a 12-hour time), for an appointment followed by " - " and its slot, in UTF-8 without a
// control character and without a blank at the end.
Failure checkAlarmMessages(const std::vector<std::string>& messages);

}  // namespace korvelda::soak
