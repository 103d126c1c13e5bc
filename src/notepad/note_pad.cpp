#include "notepad/note_pad.hpp"

#include "core/app.hpp"
#include "core/text_line.hpp"

namespace korvelda::notepad {

namespace {

std::optional<Note>& currentNote(App& app) { return app.notes[app.notePlace.index()]; }

int currentRow(const App& app) { return app.notePlace.line + 2; }

void writeBorder(Console& con, int row, std::uint8_t left, std::uint8_t fill, std::uint8_t right) {
    con.setCursor(row, 0);
    con.writeChar(left);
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
void writeBar(App& app, std::uint8_t attribute) {
    const Note note = currentNote(app).value_or(Note());
    app.con.putAttrText(currentRow(app), kNoteTextColumn, note.text(), attribute);
}

}  // namespace

void drawNoteFrame(App& app) {
    Console& con = app.con;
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

void drawNotePage(App& app) {
    Console& con = app.con;
    const NotePlace& place = app.notePlace;
    con.scrollWindowUp(0, 3, 1, 17, 76);
    con.setCursor(1, 34);
    con.write("NOTE PAD");
    con.setCursor(1, 65);
    con.write((TextLine() << "Page ").number(place.page).append(" of ").number(kNotePages));
    for (int l = 1; l <= kNotesPerPage; ++l) {
        con.setCursor(l + 2, 1);
        con.write(TextLine().number(l, 2) << ". ");
        const std::optional<Note>& note = app.notes[NoteIndex::onPage(place.page, l)];
        if (!note) continue;
        for (std::uint8_t c : note->text()) app.con.putGlyph(c);
    }
}

void showNoteBar(App& app) { writeBar(app, attr::Reverse); }

void hideNoteBar(App& app) { writeBar(app, attr::Normal); }

void beginNote(App& app) {
    std::optional<Note>& note = currentNote(app);
    if (!note) note.emplace();  // in use from here on, however the typing ends
    app.linePrompt.emplace(LinePurpose::Note, noteField(currentRow(app)), note->editable());
    if (const std::optional<LineResult> typed = app.linePrompt->editor.start(app)) {
        app.linePrompt.reset();
        finishNote(app, *typed);
    }
}

void finishNote(App& app, const LineResult& typed) {
    Console& con = app.con;
    std::optional<Note>& note = currentNote(app);
    con.hideCursor();
    if (typed.end == LineEnd::Esc) {
        // Cells blanked by Backspace may hide bytes that are still stored: show the note as
        // it now stands.
        showNoteBar(app);
        return;
    }
    // Behind the typed text, from the cursor on: spaces stored and shown.
    note->blankFrom(typed.length);
    for (int i = typed.length + 1; i <= kNoteTextLength; ++i) con.teletypeChar(' ');
}

void eraseNote(App& app) {
    Console& con = app.con;
    currentNote(app).reset();
    for (int i = 1; i <= kNoteTextLength; ++i) {
        con.setCursor(currentRow(app), i + kNoteTextColumn - 1);
        con.writeChar(' ');
    }
}

ToolKey noteKey(App& app, KeyCode key) {
    NotePlace& place = app.notePlace;
    switch (key) {
        case key::Space:
            hideNoteBar(app);
            place.line = place.line == kNotesPerPage ? 1 : place.line + 1;
            showNoteBar(app);
            break;
        case key::PgUp:
            place.page = place.page == 1 ? kNotePages : place.page - 1;
            place.line = 1;
            drawNotePage(app);
            showNoteBar(app);
            break;
        case key::PgDn:
            place.page = place.page == kNotePages ? 1 : place.page + 1;
            place.line = 1;
            drawNotePage(app);
            showNoteBar(app);
            break;
        case key::Ins:
            beginNote(app);
            break;
        case key::Del:
            eraseNote(app);
            break;
        case key::F5:
            printNotes(app);
            break;
        case key::F10:
            return ToolKey::Close;
        default:
            app.con.beep();
            break;
    }
    return ToolKey::Handled;
}

void openNotePad(App& app) {
    app.con.clearScreen();
    app.notePlace = NotePlace{};
    drawNoteFrame(app);
    drawNotePage(app);
    showNoteBar(app);
}

}  // namespace korvelda::notepad
