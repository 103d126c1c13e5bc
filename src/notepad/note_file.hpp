// notepad.dat: the sixty notes on disk. A flat run of 72-byte records: the note's index
// (1 to 60, low byte first) and its 70 text bytes. Only notes in use are written, in
// ascending order; an empty pad is a file of 0 bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/error.hpp"
#include "core/note_table.hpp"

namespace korvelda {
struct App;
}  // namespace korvelda

namespace korvelda::notepad {

constexpr std::size_t kNotesFileMaxSize = kNoteRecordSize * kNoteCount;

// Empties every note whose state is not already empty (32 in bytes 0..70, 13 in byte 71).
void clearNotes(NoteTable& notes);
// Clears the table, then takes every record of the file's bytes: each becomes a note in
// use, a later record of the same index winning. Indices outside 1..60 are skipped; text
// bytes missing at the end of the data read as 255.
void readNoteRecords(NoteTable& notes, const std::uint8_t* data, std::size_t size);
// The file's bytes for the notes in use; returns how many were written to out.
std::size_t writeNoteRecords(const NoteTable& notes, std::uint8_t (&out)[kNotesFileMaxSize]);

// Reads notepad.dat (or the name it has on disk without regard to case) from the data
// directory; a missing file is an empty pad. So is a file that cannot be read, and then
// the table remembers why.
void loadNotes(App& app);
// Writes every note in use. An error when the write failed: the old file stays and the
// error says "Cannot save NAME: REASON". A file that could not be read at start-up is not
// written over: "Cannot save NAME: not read: REASON".
std::optional<Error> saveNotes(App& app);

}  // namespace korvelda::notepad
