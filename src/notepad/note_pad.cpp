/*
 * Runs the note pad's screen: openNotePad paints it, then noteKey turns each key into a move, an
 * edit, a printout or a request to close. The NotePlace ties it together, since its page and line
 * choose both the note in the table and the row on the screen. Whoever changes the place must
 * repaint the bar. Typing outlasts one key: beginNote leaves a LinePrompt open for the main loop
 * to feed, and finishNote settles the note when the typing ends.
 */
#include "notepad/note_pad.hpp"

#include "core/app.hpp"
#include "core/text_line.hpp"

namespace korvelda::notepad {

namespace {

// The screen row of the note under the bar.
int rowOf(const NotePlace& place) { return place.line + 2; }

void writeBorder(Console& con, int row, std::uint8_t left, std::uint8_t fill, std::uint8_t right) {
    con.setCursor(row, 0);
    con.writeChar(left);
    // With a corner on either side the 76 cells make columns 0 to 77, so the right corner lines up
    // with the sides that writeSides puts at column 77.
    con.writeRepeated(fill, 76);
    con.writeChar(right);
    con.write("\n");
}

void writeSides(Console& con, int row) {
    con.setCursor(row, 0);
    con.writeChar(glyph::DoubleVertical);
    con.setCursor(row, 77);
    con.writeChar(glyph::DoubleVertical);
}

// The 70 text cells of the current note (blanks for an empty one) with the given attribute.
void writeBar(Console& con, const NoteTable& notes, const NotePlace& place,
              std::uint8_t attribute) {
    const Note note = notes[place.index()].value_or(Note());
    con.putAttrText(rowOf(place), kNoteTextColumn, note.text(), attribute);
}

}  // namespace

void drawNoteFrame(Console& con) {
    writeBorder(con, 0, glyph::DoubleTopLeft, glyph::DoubleHorizontal, glyph::DoubleTopRight);
    writeSides(con, 1);
    writeBorder(con, 2, glyph::DoubleVerticalSingleRight, glyph::SingleHorizontal,
                glyph::DoubleVerticalSingleLeft);
    for (int row = 3; row <= 17; ++row) writeSides(con, row);
    writeBorder(con, 18, glyph::DoubleBottomLeft, glyph::DoubleHorizontal,
                glyph::DoubleBottomRight);
    con.setCursor(22, 0);
    con.write("<PgUp> Last Page        <PgDn> Next Page       <Ins> Add Note\n");
    con.write("<Del> Erase Note        <F10> Quit             <Return> End Note\n");
    con.write("<SpaceBar> Move Bar     <F5> Print Notes       <BackSpace>");
    con.write(" Delete a Character");
}

void drawNotePage(Console& con, const NoteTable& notes, const NotePlace& place) {
    // Clears columns 1 to 76 only, between the sides at 0 and 77, so a page change needs no new
    // frame.
    con.scrollWindowUp(0, 3, 1, 17, 76);
    con.setCursor(1, 34);
    con.write("NOTE PAD");
    con.setCursor(1, 65);
    con.write((TextLine() << "Page ").number(place.page).append(" of ").number(kNotePages));
    for (int l = 1; l <= kNotesPerPage; ++l) {
        con.setCursor(l + 2, 1);
        // Two digits, a point and a space fill columns 1 to 4, so the text follows at column 5,
        // kNoteTextColumn, the same cells the bar repaints.
        con.write(TextLine().number(l, 2) << ". ");
        const std::optional<Note>& note = notes[NoteIndex::onPage(place.page, l)];
        if (!note) continue;
        for (std::uint8_t c : note->text()) con.putGlyph(c);
    }
}

void showNoteBar(Console& con, const NoteTable& notes, const NotePlace& place) {
    writeBar(con, notes, place, attr::Reverse);
}

void hideNoteBar(Console& con, const NoteTable& notes, const NotePlace& place) {
    writeBar(con, notes, place, attr::Normal);
}

void beginNote(Console& con, NoteTable& notes, const NotePlace& place,
               std::optional<LinePrompt>& prompt) {
    std::optional<Note>& note = notes[place.index()];
    if (!note) note.emplace();  // in use from here on, however the typing ends
    prompt.emplace(LinePurpose::Note, noteField(rowOf(place)), note->editable());
    // A result from start means the typing is already over: the prompt is closed here and the note
    // finished without the main loop.
    if (const std::optional<LineResult> typed = prompt->editor.start(con)) {
        prompt.reset();
        finishNote(con, notes, place, *typed);
    }
}

// The note must be in use, as beginNote leaves it, because its optional is dereferenced below.
void finishNote(Console& con, NoteTable& notes, const NotePlace& place, const LineResult& typed) {
    con.hideCursor();
    if (typed.end == LineEnd::Esc) {
        // Cells blanked by Backspace may hide bytes that are still stored: show the note as
        // it now stands.
        showNoteBar(con, notes, place);
        return;
    }
    // Behind the typed text, from the cursor on: spaces stored and shown.
    notes[place.index()]->blankFrom(typed.length);
    // After 10 typed characters i runs from 11 to 70, giving 60 spaces; after 70 nothing is
    // written.
    for (int i = typed.length + 1; i <= kNoteTextLength; ++i) con.teletypeChar(' ');
}

void eraseNote(Console& con, NoteTable& notes, const NotePlace& place) {
    notes[place.index()].reset();
    for (int i = 1; i <= kNoteTextLength; ++i) {
        // Byte 1 falls on column 5 and byte 70 on column 74.
        con.setCursor(rowOf(place), i + kNoteTextColumn - 1);
        con.writeChar(' ');
    }
}

ToolKey noteKey(App& app, KeyCode key) {
    Console& con = app.con;
    const NoteTable& notes = app.notes;
    NotePlace& place = app.notePlace;
    switch (key) {
        case key::Space:
            // The bar comes off while place still names the old line; once place has moved, that
            // line would stay in reverse video.
            hideNoteBar(con, notes, place);
            place = nextLine(place);
            showNoteBar(con, notes, place);
            break;
        case key::PgUp:
        case key::PgDn:
            place = key == key::PgUp ? pageBefore(place) : pageAfter(place);
            drawNotePage(con, notes, place);
            showNoteBar(con, notes, place);
            break;
        case key::Ins:
            beginNote(con, app.notes, place, app.linePrompt);
            break;
        case key::Del:
            eraseNote(con, app.notes, place);
            break;
        case key::F5:
            printNotes({.printer = app.printer,
                        .con = con,
                        .report = app.printerReport,
                        .keyQuestion = app.keyQuestion},
                       notes);
            break;
        case key::F10:
            return ToolKey::Close;
        default:
            con.beep();
            break;
    }
    return ToolKey::Handled;
}

void openNotePad(Console& con, const NoteTable& notes, NotePlace& place) {
    con.clearScreen();
    place = NotePlace{};
    drawNoteFrame(con);
    drawNotePage(con, notes, place);
    // Comes last, since drawNotePage blanks and rewrites the cells the bar covers.
    showNoteBar(con, notes, place);
}

}  // namespace korvelda::notepad
