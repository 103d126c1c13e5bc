// notepad.dat: the sixty notes on disk.
#pragma once

namespace korvelda {
struct App;

void loadNotes(App& app);
// Writes every note in use. False when the write failed: the old file stays and
// app.saveError says "Cannot save NAME: REASON".
bool saveNotes(App& app);

}  // namespace korvelda
