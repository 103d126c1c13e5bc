// Sixty one-line notes, four pages of fifteen.
#pragma once
#include <cstddef>
#include <cstdint>

namespace korvelda {

constexpr std::uint8_t kNoteInUse = 5;
constexpr std::uint8_t kNoteEmpty = 32;
constexpr int kNoteCount = 60;
constexpr int kNoteTextLength = 70;
constexpr int kNotesPerPage = 15;
constexpr int kNotePages = kNoteCount / kNotesPerPage;
// A notepad.dat record: the note's index (two bytes, low byte first) and its text.
constexpr std::size_t kNoteRecordSize = 2 + kNoteTextLength;

// bytes[0] state (5 in use, 32 empty), bytes[1..70] text, bytes[kNoteEndByte] always 13.
constexpr int kNoteEndByte = kNoteTextLength + 1;
struct NoteLine {
    std::uint8_t bytes[kNoteEndByte + 1];
};

struct NoteTable {
    NoteLine lines[kNoteCount + 1]{};  // indices 1..60; all zero until the first clearNotes
    char diskName[64]{};  // the name notepad.dat has on disk; empty when none was found
    // Why notepad.dat, there on disk, could not be read at start-up; empty when it was read
    // or is missing. Such a file is never replaced: its notes are not in the table.
    char readError[64]{};
};

// The note under the note pad's bar: page 1..4, line 1..15 of the page.
struct NotePlace {
    int page = 1;
    int line = 1;
    int index() const { return (page - 1) * kNotesPerPage + line; }  // 1..60
};

}  // namespace korvelda
