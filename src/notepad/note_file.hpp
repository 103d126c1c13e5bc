// notepad.dat in the data directory: the sixty notes loaded at start-up and saved at the end
// (the file's layout is the notes codec's, core/note_codec.hpp).
#pragma once
#include <optional>

#include "core/clock_source.hpp"
#include "core/error.hpp"
#include "core/month_store.hpp"
#include "core/note_table.hpp"
#include "core/write_lock.hpp"

namespace korvelda::notepad {

// Reads notepad.dat (or the name it has on disk without regard to case, looked up through
// the store's index with the clock's time) from the store's data directory into notes; a
// missing file is an empty pad. So is a file that cannot be read, and then the table
// remembers why.
void loadNotes(NoteTable& notes, MonthStore& store, ProgramClock& clock);
// Writes every note in use. An error when the write failed: the old file stays and the
// error says "Cannot save NAME: REASON". A file that could not be read at start-up is not
// written over: "Cannot save NAME: not read: REASON". Written under the data directory's
// write lock (none: no lock is taken).
std::optional<Error> saveNotes(const NoteTable& notes, const MonthStore& store, WriteLock* lock);

}  // namespace korvelda::notepad
