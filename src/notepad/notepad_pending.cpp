// Placeholder until the note pad is built: F2 beeps, no notes are read or written.
#include "notepad/note_file.hpp"
#include "notepad/note_pad.hpp"
#include "shell/app.hpp"

namespace korvelda {
void loadNotes(App&) {}
bool saveNotes(App&) { return true; }
void runNotePad(App& app) { app.con.consolePutChar(7); app.ps.programMode = mode::MainMenu; }
}  // namespace korvelda
