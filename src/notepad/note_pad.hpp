// The note pad: a full-screen tool, a mode of the main loop. The page shows fifteen notes in a
// double-line frame; the reverse-video bar marks the current note, the NotePlace.
//
// Every text byte of a note is shown as its glyph, on the page as under the bar and while
// it is typed: a control character (below 32) in a note is one cell like any other and
// never moves the cursor, rings the bell or breaks the frame.
#pragma once
#include <optional>

#include "core/console.hpp"
#include "core/keys.hpp"
#include "core/line_editor.hpp"
#include "core/modes.hpp"
#include "core/note_table.hpp"

namespace korvelda {
struct App;
struct LinePrompt;
struct PrintDesk;
}  // namespace korvelda

namespace korvelda::notepad {

// The note pad opened: a cleared screen, the frame and the first page with the bar on its
// first line.
void openNotePad(Console& con, const NoteTable& notes, NotePlace& place);

// The bar's moves. Space: the next line of the page, after line 15 line 1. PgUp and PgDn:
// the page before or after (after page 4 page 1, before page 1 page 4), on its first line.
constexpr NotePlace nextLine(NotePlace place) {
    return {place.page, place.line == kNotesPerPage ? 1 : place.line + 1};
}
constexpr NotePlace pageBefore(NotePlace place) {
    return {place.page == 1 ? kNotePages : place.page - 1, 1};
}
constexpr NotePlace pageAfter(NotePlace place) {
    return {place.page == kNotePages ? 1 : place.page + 1, 1};
}

// Painters: they read the notes and the bar's place and change neither.
// The frame (rows 0 to 18) and the legend (rows 22 to 24).
void drawNoteFrame(Console& con);
// Blanks the inside of rows 3 to 17, writes the title, the page number and the fifteen
// numbered lines of the bar's page (the text of the notes in use).
void drawNotePage(Console& con, const NoteTable& notes, const NotePlace& place);
// The current note's 70 text cells in reverse video.
void showNoteBar(Console& con, const NoteTable& notes, const NotePlace& place);
// The current note's 70 text cells in normal video.
void hideNoteBar(Console& con, const NoteTable& notes, const NotePlace& place);
// One key of the note pad; F10 closes it. Takes the whole App for Ins, whose typed field the
// main loop feeds, and F5, whose printer report waits for its key.
ToolKey noteKey(App& app, KeyCode key);
constexpr int kNoteTextColumn = 5;  // column of text byte 1

// A note's text typed on its row from column 5: every key that is not Backspace, Left, Enter
// or Esc is a character, the 70th ends it, Esc cancels. Backspace blanks the last cell, at
// the first place the first cell; the stored byte stays until it is typed over.
constexpr LineField noteField(int row) {
    return {.row = row,
            .column = kNoteTextColumn,
            .room = kNoteTextLength,
            .keys = LineKeys::Any,
            .store = LineStore::Key,
            .erase = LineErase::InPlaceBlankingFirst,
            .other = LineOther::Beep,  // every key is a character
            .full = LineFull::Ends,
            .enterMinimum = 0,
            .escCancels = true};
}

// Ins: the note's editor opened on the current note (the main loop feeds it), typed from its
// first character until Enter, Esc or the 70th; the note is in use from here on.
void beginNote(Console& con, NoteTable& notes, const NotePlace& place,
               std::optional<LinePrompt>& prompt);
// When the typing ends: Enter blanks the rest of the note, stored and shown; Esc keeps it and
// shows the note as stored.
void finishNote(Console& con, NoteTable& notes, const NotePlace& place, const LineResult& typed);
// Del: empties the current note; its cells are blanked, keeping their attribute.
void eraseNote(Console& con, NoteTable& notes, const NotePlace& place);

// F5: all sixty notes on one printed page. A printer that cannot be written is reported on
// row 20 until the next key (KeyQuestion::PrinterNotReady).
void printNotes(const PrintDesk& desk, const NoteTable& notes);

}  // namespace korvelda::notepad
