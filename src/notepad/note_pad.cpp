#include "notepad/note_pad.hpp"

#include "core/app.hpp"

namespace korvelda::notepad {

namespace {

std::optional<Note>& currentNote(App& app) {
    return app.notes[NoteIndex::onPage(app.ps.notePage, app.ps.noteLine)];
}

int currentRow(const App& app) { return app.ps.noteLine + 2; }

void writeBorder(Console& con, int row, std::uint8_t left, std::uint8_t fill, std::uint8_t right) {
    con.setCursor(row, 0);
    con.consolePrint("%c", left);
    for (int i = 0; i < 76; ++i) con.consolePrint("%c", fill);
    con.consolePrint("%c\n", right);
}

void writeSides(Console& con, int row) {
    con.setCursor(row, 0);
    con.consolePrint("%c", 186);
    con.setCursor(row, 77);
    con.consolePrint("%c", 186);
}

// The 70 text cells of the current note (blanks for an empty one) with the given attribute.
void writeBar(App& app, std::uint8_t attribute) {
    const Note note = currentNote(app).value_or(Note());
    app.con.putAttrText(currentRow(app), kNoteTextColumn, note.text().data(), kNoteTextLength,
                        attribute);
}

}  // namespace

void drawNoteFrame(App& app) {
    Console& con = app.con;
    writeBorder(con, 0, 201, 205, 187);
    writeSides(con, 1);
    writeBorder(con, 2, 199, 196, 182);
    for (int row = 3; row <= 17; ++row) writeSides(con, row);
    writeBorder(con, 18, 200, 205, 188);
    con.setCursor(22, 0);
    con.consolePrint("<PgUp> Last Page        <PgDn> Next Page       <Ins> Add Note\n");
    con.consolePrint("<Del> Erase Note        <F10> Quit             <Return> End Note\n");
    con.consolePrint("<SpaceBar> Move Bar     <F5> Print Notes       <BackSpace>");
    con.consolePrint(" Delete a Character");
}

void drawNotePage(App& app) {
    Console& con = app.con;
    const ProgramState& ps = app.ps;
    con.scrollWindowUp(0, 3, 1, 17, 76);
    con.setCursor(1, 34);
    con.consolePrint("NOTE PAD");
    con.setCursor(1, 65);
    con.consolePrint("Page %d of %d", ps.notePage, kNotePages);
    for (int l = 1; l <= kNotesPerPage; ++l) {
        con.setCursor(l + 2, 1);
        con.consolePrint("%2d. ", l);
        const std::optional<Note>& note = app.notes[NoteIndex::onPage(ps.notePage, l)];
        if (!note) continue;
        for (std::uint8_t c : note->text()) app.con.putGlyph(c);
    }
}

void showNoteBar(App& app) {
    if (app.ps.noteLine == kNotesPerPage + 1) app.ps.noteLine = 1;
    writeBar(app, attr::Reverse);
}

void hideNoteBar(App& app) { writeBar(app, attr::Normal); }

KeyCode waitNoteKey(App& app) { return app.con.readKey(); }

void typeNote(App& app) {
    Console& con = app.con;
    std::optional<Note>& note = currentNote(app);
    if (!note) note.emplace();  // in use from here on, however the typing ends
    const LineResult typed = editLine(app, noteField(currentRow(app)), note->editable());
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
        con.consolePrint("%c", ' ');
    }
}

void noteKey(App& app, KeyCode key) {
    ProgramState& ps = app.ps;
    switch (key) {
        case key::Space:
            hideNoteBar(app);
            ++ps.noteLine;
            showNoteBar(app);
            break;
        case key::PgUp:
            if (--ps.notePage == 0) ps.notePage = kNotePages;
            ps.noteLine = 1;
            drawNotePage(app);
            showNoteBar(app);
            break;
        case key::PgDn:
            if (++ps.notePage == kNotePages + 1) ps.notePage = 1;
            ps.noteLine = 1;
            drawNotePage(app);
            showNoteBar(app);
            break;
        case key::Ins:
            typeNote(app);
            break;
        case key::Del:
            eraseNote(app);
            break;
        case key::F5:
            printNotes(app);
            break;
        case key::F10:
            ps.programMode = mode::MainMenu;
            break;
        default:
            app.con.beep();
            break;
    }
}

void runNotePad(App& app) {
    ProgramState& ps = app.ps;
    app.con.clearScreen();
    ps.notePage = 1;
    ps.noteLine = 1;
    drawNoteFrame(app);
    drawNotePage(app);
    showNoteBar(app);
    do {
        noteKey(app, waitNoteKey(app));
    } while (ps.programMode != mode::MainMenu);
}

}  // namespace korvelda::notepad
