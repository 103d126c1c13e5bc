// notepad.dat: how the notes are kept on disk.
//
// A flat run of 72-byte records: the note's number (1 to 60, low byte first) and its 70 text
// bytes, untranslated. Only notes in use are written, in ascending order; an empty pad is a
// file of 0 bytes.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/note_table.hpp"

namespace korvelda {

constexpr std::size_t kNoteRecordSize = 2 + kNoteTextLength;
constexpr std::size_t kNotesFileMaxSize = kNoteRecordSize * kNoteCount;

using Notes = std::array<std::optional<Note>, kNoteCount>;

// The notes the bytes give: each record in turn fills its note (a later record of the same
// number winning). Numbers outside 1..60 are skipped; text bytes missing at the end of the
// data read as 255; a single byte left at the end is ignored.
Notes decodeNotesFile(std::span<const std::uint8_t> bytes);
// The file of the notes in use.
std::vector<std::uint8_t> encodeNotesFile(const Notes& notes);

}  // namespace korvelda
