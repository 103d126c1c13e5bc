// notepad.dat in the data directory: the sixty notes loaded at start-up and saved at the end
// (the file's layout is the notes codec's, core/note_codec.hpp).
#pragma once
#include <optional>

#include "core/error.hpp"
#include "core/note_table.hpp"

namespace korvelda {
struct App;
}  // namespace korvelda

namespace korvelda::notepad {

// Reads notepad.dat (or the name it has on disk without regard to case) from the data
// directory; a missing file is an empty pad. So is a file that cannot be read, and then
// the table remembers why.
void loadNotes(App& app);
// Writes every note in use. An error when the write failed: the old file stays and the
// error says "Cannot save NAME: REASON". A file that could not be read at start-up is not
// written over: "Cannot save NAME: not read: REASON".
std::optional<Error> saveNotes(App& app);

}  // namespace korvelda::notepad
