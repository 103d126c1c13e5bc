// The note pad: a full-screen tool with its own key loop. The page shows fifteen notes in a
// double-line frame; the reverse-video bar marks the current note, index
// (notePage - 1) * 15 + noteLine.
//
// Every text byte of a note is shown as its glyph, on the page as under the bar and while
// it is typed: a control character (below 32) in a note is one cell like any other and
// never moves the cursor, rings the bell or breaks the frame.
#pragma once
#include "core/keys.hpp"

namespace korvelda {
struct App;
}  // namespace korvelda

namespace korvelda::notepad {

// Runs until F10; leaves programMode at 1.
void runNotePad(App& app);

// The frame (rows 0 to 18) and the legend (rows 22 to 24).
void drawNoteFrame(App& app);
// Blanks the inside of rows 3 to 17, writes the title, the page number and the fifteen
// numbered lines of notePage (the text of the notes in use).
void drawNotePage(App& app);
// The current note's 70 text cells in reverse video; line 16 wraps to line 1 first.
void showNoteBar(App& app);
// The current note's 70 text cells in normal video.
void hideNoteBar(App& app);
// The next key; blocks without idle work.
KeyCode waitNoteKey(App& app);
void noteKey(App& app, KeyCode key);
// Ins: types the current note from its first character until Enter, Esc or the 70th.
void typeNote(App& app);
// Del: empties the current note; its cells show an empty bar.
void eraseNote(App& app);

// F5: all sixty notes on one printed page. A printer that cannot be written is reported on
// row 20 until the next key.
void printNotes(App& app);

}  // namespace korvelda::notepad
