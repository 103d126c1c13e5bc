/*
 * Plays scripted keys into the whole program and checks what the note pad leaves on the screen, in
 * the note table and in notepad.dat. A test writes the file if it needs one, queues its keys
 * through openPad, and only then calls run(), which plays them from start-up. The tests expect
 * run() to give -1 when the keys run out with the program still going, and 0 when it has quit or
 * been ended by a signal. The helpers below build full 80-column rows, so one comparison covers
 * the text, the frame and the margin. One test leaves the screen out and walks the functions that
 * compute the bar's next place.
 */
#include "notepad/note_pad.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <string>
#include <vector>

#include "notepad/note_file.hpp"
#include "support/harness.hpp"
#include "support/records.hpp"
#include "support/screen_assertions.hpp"
#include "support/screen_text.hpp"

namespace korvelda {
using namespace korvelda::notepad;
namespace {

using testing::Harness;
using namespace testing::notes;
using testing::padded;

// A framed row: 186, the 76 inside columns, 186, and the two columns right of the frame.
std::string framed(const std::string& inside) {
    // The row comes to 1 + 76 + 1 + 2 = 80 characters. The inside must not be longer than 76: the
    // subtraction is unsigned and would wrap to a huge length.
    return "\xBA" + inside + std::string(76 - inside.size(), ' ') + "\xBA  ";
}
// The row of line l of the page with its 70 text bytes.
std::string noteRow(int l, const std::string& text) {
    // The number always takes four columns, " 1. " or "15. ". With the frame in column 0 the text
    // therefore starts at column 5 and ends at column 74, the same span noteAttrs gives to the
    // bar.
    const std::string number = (l < 10 ? " " : "") + std::to_string(l) + ". ";
    return framed(number + padded(text, 70));
}
// As wide as a framed row: 1 + 76 + 1 + 2 = 80.
std::string border(char left, char fill, char right) {
    return std::string(1, left) + std::string(76, fill) + std::string(1, right) + "  ";
}
// Attributes of a note row: the bar over columns 5 to 74, or none.
std::string noteAttrs(bool bar) { return "....." + std::string(70, bar ? 'R' : '.') + "....."; }

// The program from start-up: the title screen's key, then F2 and the given keys.
Harness& openPad(Harness& h, std::initializer_list<KeyCode> then = {}) {
    // The harness is handed back by reference, so a test can go on with type() and keys() in the
    // same statement, in the order the program is to get them.
    h.keys({key::Enter, key::F2});
    h.keys(then);
    return h;
}

TEST(NotePad, OpensOnPageOneWithFrameLegendAndBarOnLineOne) {
    Harness h;
    // Note 16 is the first of page two, as a page holds 15 notes. Its text must not turn up on any
    // row checked here.
    h.dir.write("notepad.dat", record(2, "Call the plumber") + record(16, "on page two"));
    openPad(h);
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(h.row(0), border('\xC9', '\xCD', '\xBB'));
    // 33 + 8 + 23 puts "Page 1 of 4" at column 65 once the frame's column is counted. The 11
    // characters end at column 75, and framed() adds the one blank left.
    EXPECT_EQ(h.row(1),
              framed(std::string(33, ' ') + "NOTE PAD" + std::string(23, ' ') + "Page 1 of 4"));
    EXPECT_EQ(h.row(2), border('\xC7', '\xC4', '\xB6'));
    EXPECT_EQ(h.row(3), noteRow(1, ""));
    EXPECT_EQ(h.row(4), noteRow(2, "Call the plumber"));
    for (int l = 3; l <= 15; ++l) EXPECT_EQ(h.row(l + 2), noteRow(l, "")) << l;
    EXPECT_EQ(h.row(18), border('\xC8', '\xCD', '\xBC'));
    for (int r = 19; r <= 21; ++r) EXPECT_EQ(h.row(r), std::string(80, ' '));
    EXPECT_EQ(h.row(22), "<PgUp> Last Page        <PgDn> Next Page       <Ins> Add Note" +
                             std::string(19, ' '));
    EXPECT_EQ(h.row(23), "<Del> Erase Note        <F10> Quit             <Return> End Note" +
                             std::string(16, ' '));
    EXPECT_EQ(h.row(24),
              "<SpaceBar> Move Bar     <F5> Print Notes       <BackSpace> Delete a Character   ");
    EXPECT_EQ(h.attrRow(3), noteAttrs(true));
    for (int r = 4; r <= 17; ++r) EXPECT_EQ(h.attrRow(r), noteAttrs(false)) << r;
    EXPECT_EQ(h.attrRow(0), std::string(80, '.'));
    EXPECT_FALSE(h.app.cs.cursorVisible);
    EXPECT_EQ(h.app.cs.DisplayAttribute, attr::Normal);
}

TEST(NotePad, SpaceMovesTheBarAndWrapsFromLine15ToLine1) {
    Harness h;
    openPad(h);
    for (int i = 0; i < 14; ++i) h.keys({key::Space});
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(h.attrRow(17), noteAttrs(true));
    EXPECT_EQ(h.attrRow(3), noteAttrs(false));

    Harness wrap;
    openPad(wrap);
    for (int i = 0; i < 15; ++i) wrap.keys({key::Space});
    EXPECT_EQ(wrap.run(), -1);
    EXPECT_EQ(wrap.app.notePlace.line, 1);
    EXPECT_EQ(wrap.app.notePlace.page, 1);
    EXPECT_EQ(wrap.attrRow(3), noteAttrs(true));
    // A bar drawn in its new place but not taken off the old one would show up here.
    for (int r = 4; r <= 17; ++r) EXPECT_EQ(wrap.attrRow(r), noteAttrs(false)) << r;
}

// The turns are checked by what the page shows as well as by its number: notes 1, 16 and 46 mark
// the top lines of pages 1, 2 and 4.
TEST(NotePad, PagesTurnAndWrapBetweenOneAndFour) {
    struct Case {
        std::vector<KeyCode> keys;
        int page;
    };
    const Case cases[] = {
        {{key::PgUp}, 4},
        {{key::PgDn}, 2},
        {{key::PgDn, key::PgDn, key::PgDn}, 4},
        {{key::PgUp, key::PgDn}, 1},
        {{key::PgDn, key::PgDn, key::PgDn, key::PgDn}, 1},
    };
    for (const Case& c : cases) {
        Harness h;
        // Note 46 is 3 * 15 + 1, the first line of page 4, and note 60 is 4 * 15, its last.
        h.dir.write("notepad.dat", record(1, "one") + record(16, "sixteen") +
                                       record(46, "forty-six") + record(60, "sixty"));
        openPad(h, {key::Space, key::Space});  // the bar goes back to line 1 on a new page
        for (KeyCode k : c.keys) h.keys({k});
        EXPECT_EQ(h.run(), -1);
        // Indexed by page number, so slot 0 is only a filler. Page 3, notes 31 to 45, has no
        // record and its top line is blank.
        const std::string first[] = {"", "one", "sixteen", "", "forty-six"};
        EXPECT_EQ(h.text(1, 65, 11), "Page " + std::to_string(c.page) + " of 4");
        // Each page numbers its lines 1 to 15.
        EXPECT_EQ(h.row(3), noteRow(1, first[c.page])) << c.page;
        EXPECT_EQ(h.row(17), noteRow(15, c.page == 4 ? "sixty" : "")) << c.page;
        EXPECT_EQ(h.attrRow(3), noteAttrs(true)) << c.page;
        EXPECT_EQ(h.attrRow(5), noteAttrs(false)) << c.page;
    }
}

// The note pad on its own, over a table loaded from `file`.
struct PadCase {
    // Names the case in the message of a failed check.
    const char* what;
    // Left empty, no notepad.dat is written at all and the pad starts without notes.
    Bytes file;
    std::vector<KeyCode> keys;  // after F2; the bar stands on note 1
    std::string stored;         // note 1's text bytes afterwards
    // Needed beside the text, because a note of 70 spaces and an absent note both read as 70
    // spaces.
    bool inUse;
    std::string shown;  // row 3's text cells afterwards
};

// The bar's moves from every place of the pad: Space goes round the fifteen lines of its page,
// each once; PgUp and PgDn undo each other and go round the four pages, on line 1.
TEST(NotePad, TheBarsMovesGoRoundFromEveryPlace) {
    // Calls nextLine, pageBefore and pageAfter directly from each of the 60 places, with no
    // harness and no keys.
    for (int page = 1; page <= kNotePages; ++page) {
        for (int line = 1; line <= kNotesPerPage; ++line) {
            const NotePlace start{page, line};
            SCOPED_TRACE(std::to_string(page) + "/" + std::to_string(line));
            std::vector<bool> seen(kNotesPerPage, false);
            NotePlace p = start;
            for (int step = 0; step < kNotesPerPage; ++step) {
                // These three stop the test at once, since p.line - 1 is the index into seen just
                // below.
                ASSERT_EQ(p.page, page);
                ASSERT_GE(p.line, 1);
                ASSERT_LE(p.line, kNotesPerPage);
                EXPECT_FALSE(seen[static_cast<std::size_t>(p.line - 1)]);
                seen[static_cast<std::size_t>(p.line - 1)] = true;
                p = nextLine(p);
            }
            EXPECT_EQ(p.index(), start.index());

            const NotePlace top{page, 1};
            EXPECT_EQ(pageAfter(pageBefore(start)).index(), top.index());
            EXPECT_EQ(pageBefore(pageAfter(start)).index(), top.index());
            NotePlace after = start, before = start;
            for (int turn = 1; turn <= kNotePages; ++turn) {
                after = pageAfter(after);
                before = pageBefore(before);
                EXPECT_EQ(after.line, 1);
                EXPECT_EQ(before.line, 1);
                // Pages count from 1, so the sum is done from 0 and shifted back: from page 4, one
                // turn on gives (3 + 1) % 4 + 1 = 1.
                EXPECT_EQ(after.page, (page - 1 + turn) % kNotePages + 1);
                // Adding two rounds keeps the left side of % from going negative, where C++ would
                // give a negative remainder. From page 1, one turn back gives (0 - 1 + 8) % 4 + 1
                // = 4.
                EXPECT_EQ(before.page, (page - 1 - turn + 2 * kNotePages) % kNotePages + 1);
            }
        }
    }
}

TEST(NotePad, TypingAndErasingANote) {
    // Two different halves, so that characters lost or put in the wrong order would show.
    const std::string seventy = std::string(35, 'a') + std::string(35, 'b');
    auto keys = [](const std::string& text) {
        return std::vector<KeyCode>(text.begin(), text.end());
    };
    auto cat = [](std::vector<KeyCode> a, const std::vector<KeyCode>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Typed characters reach the stored note at once, while Backspace changes only the screen
    // until typing ends. Over "old text", typing "new" stores "new text"; two Backspaces and Esc
    // bring that back. Enter instead blanks everything from the cursor on, so "abc", Backspace,
    // Enter stores "ab" and 68 spaces. Keys without a meaning while typing go in as their code's
    // byte: Up as 30, F1 as 210.
    const PadCase cases[] = {
        {"Ins Enter makes a note of 70 spaces",
         {},
         {key::Ins, key::Enter},
         padded("", 70),
         true,
         padded("", 70)},
        {"Ins Esc keeps the old text",
         record(1, "old text"),
         {key::Ins, key::Esc},
         padded("old text", 70),
         true,
         padded("old text", 70)},
        {"Ins Esc on an empty note makes it a note in use",
         {},
         {key::Ins, key::Esc},
         padded("", 70),
         true,
         padded("", 70)},
        {"typing replaces from the first character and Enter ends it",
         record(1, "a much longer old text"), cat(cat({key::Ins}, keys("new")), {key::Enter}),
         padded("new", 70), true, padded("new", 70)},
        {"typing stops at the 70th character",
         {},
         cat({key::Ins}, keys(seventy)),
         seventy,
         true,
         seventy},
        {"Backspace then Enter leaves spaces",
         {},
         cat(cat({key::Ins}, keys("abc")), {key::Backspace, key::Enter}),
         padded("ab", 70),
         true,
         padded("ab", 70)},
        {"Left erases as Backspace does",
         {},
         cat(cat({key::Ins}, keys("abc")), {key::Left, key::Left, 'X', key::Enter}),
         padded("aX", 70),
         true,
         padded("aX", 70)},
        {"Backspace at the first character stays there",
         record(1, "kept"),
         {key::Ins, key::Backspace, 'K', key::Enter},
         padded("K", 70),
         true,
         padded("K", 70)},
        {"Esc after Backspace shows what is stored", record(1, "old text"),
         cat(cat({key::Ins}, keys("new")), {key::Backspace, key::Backspace, key::Esc}),
         padded("new text", 70), true, padded("new text", 70)},
        {"keys that are no commands are stored while typing",
         {},
         {key::Ins, key::Up, key::F1, key::Right, key::Tab, 200, key::Enter},
         padded(std::string{30, char(210), 28, 9, char(200)}, 70),
         true,
         padded(std::string{30, char(210), 28, 9, char(200)}, 70)},
        {"Del erases a note in use",
         record(1, "gone"),
         {key::Del},
         padded("", 70),
         false,
         padded("", 70)},
        {"Del on an empty note leaves it empty",
         {},
         {key::Del},
         padded("", 70),
         false,
         padded("", 70)},
    };
    for (const PadCase& c : cases) {
        Harness h;
        if (!c.file.empty()) h.dir.write("notepad.dat", c.file);
        openPad(h);
        for (KeyCode k : c.keys) h.keys({k});
        EXPECT_EQ(h.run(), -1) << c.what;
        const std::optional<Note>& note = noteOf(h.app.notes, 1);
        EXPECT_EQ(textOf(note), c.stored) << c.what;
        EXPECT_EQ(note.has_value(), c.inUse) << c.what;
        EXPECT_EQ(h.text(3, 5, 70), c.shown) << c.what;
        EXPECT_EQ(h.attrRow(3), noteAttrs(true)) << c.what;  // the bar stays on the note
        EXPECT_EQ(h.row(4), noteRow(2, "")) << c.what;       // nothing spills over
        // A hidden cursor shows that typing has ended, also in the case that ends at the 70th
        // character with no Enter.
        EXPECT_FALSE(h.app.cs.cursorVisible) << c.what;
        EXPECT_EQ(h.bells(), 0) << c.what;
    }
}

// The keys run out in the middle of typing, so the screen is seen with the note still open.
TEST(NotePad, TypingShowsTheCursorAtTheNextCharacter) {
    Harness h;
    openPad(h, {key::Space, key::Ins}).type("abc");
    EXPECT_EQ(h.run(), -1);
    EXPECT_TRUE(h.app.cs.cursorVisible);
    EXPECT_EQ(h.app.cs.cursorRow, 4);
    // The text starts at column 5 and three characters are in, so the cursor waits at 5 + 3 = 8.
    EXPECT_EQ(h.app.cs.cursorColumn, 8);
    EXPECT_EQ(h.text(4, 5, 4), "abc ");
}

TEST(NotePad, SeventyCharactersEndTheTypingWithoutEnter) {
    Harness h;
    openPad(h, {key::Ins}).type(std::string(70, 'z')).keys({key::Space});
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(textOf(noteOf(h.app.notes, 1)), std::string(70, 'z'));
    // The key after the 70th is a note pad command again: Space moves the bar.
    EXPECT_EQ(h.app.notePlace.line, 2);
    EXPECT_EQ(h.attrRow(4), noteAttrs(true));
    EXPECT_EQ(h.attrRow(3), noteAttrs(false));
}

// The same keys are stored as text once Ins has opened a note; here, with no typing under way,
// each of the six rings the bell once.
TEST(NotePad, KeysThatAreNoCommandsBeep) {
    Harness h;
    openPad(h, {key::Up, key::Down, key::Right, key::Enter, key::F1, 'a'});
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(h.bells(), 6);
    EXPECT_EQ(h.app.notePlace.line, 1);
    EXPECT_EQ(h.attrRow(3), noteAttrs(true));
}

TEST(NotePad, ControlCharactersShowAsGlyphsAndKeepThePageIntact) {
    Harness h;
    // The 0 byte is added as a single char, because a literal would be cut short at it. It lands
    // at index 10 of the 12 bytes, which is column 15 on the screen.
    const std::string text = std::string("a\nb\rc\ad\be\x1a") + '\0' + "f";
    h.dir.write("notepad.dat", record(1, text) + record(2, text));
    openPad(h, {key::Space, key::Space, key::Ins, 10, 7, 'g', key::Enter});
    EXPECT_EQ(h.run(), -1);
    // Note 1 under no bar, note 2 written by the page, note 3 typed: every byte one cell.
    std::string shown = padded(text, 70);
    shown[text.find('\0')] = ' ';  // a 0 byte shows as a blank
    EXPECT_EQ(h.text(3, 5, 70), shown);
    EXPECT_EQ(h.text(4, 5, 70), shown);
    // The cell itself keeps the 0; only the text read back from the screen turns it into a blank.
    EXPECT_EQ(h.app.cs.cells[4][5 + text.find('\0')].ch, 0);
    EXPECT_EQ(h.text(5, 5, 70), padded("\n\ag", 70));
    EXPECT_EQ(textOf(noteOf(h.app.notes, 3)), padded("\n\ag", 70));
    // A line feed, carriage return or backspace acted on instead of drawn would move later text
    // and break the frame in column 0 or 77.
    for (int r = 3; r <= 17; ++r) {
        EXPECT_EQ(h.app.cs.cells[r][0].ch, 186) << r;
        EXPECT_EQ(h.app.cs.cells[r][77].ch, 186) << r;
    }
    EXPECT_EQ(h.row(6), noteRow(4, ""));
    EXPECT_EQ(h.bells(), 0);
}

TEST(NotePad, F10ReturnsToAFullyRedrawnMainScreen) {
    // The main screen as it looks when the note pad was never opened, taken as the pattern for the
    // comparison below.
    Harness before;
    before.keys({key::Enter});
    EXPECT_EQ(before.run(), -1);

    Harness h;
    h.dir.write("notepad.dat", record(1, "a note"));
    // The "\r" ends the typing as Enter does. Without it F10 would not be a command yet.
    openPad(h, {key::PgDn, key::Ins}).type("typed\r").keys({key::F10});
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(h.app.mode, mode::MainMenu);
    EXPECT_TRUE(testing::sameScreen(h.app.cs, before.app.cs));
    EXPECT_EQ(h.text(24, 1, 13), "<F2> Note Pad");
    EXPECT_FALSE(h.app.cs.cursorVisible);
}

TEST(NotePad, NotesAreSavedAtQuit) {
    Harness h;
    h.dir.write("notepad.dat", record(1, "erase me") + record(5, "keep me"));
    openPad(h, {key::Del, key::Space, key::Space, key::Ins, key::Enter})  // note 3: spaces
        .keys({key::PgUp, key::Space, key::Ins})
        .type("last page\r")
        .keys({key::F10, key::F10});
    EXPECT_EQ(h.run(), 0);
    // Only notes in use get a record, in order of their numbers: erased note 1 has none, while
    // note 3 has one though it is all spaces.
    EXPECT_EQ(h.dir.read("notepad.dat"),
              record(3, "") + record(5, "keep me") + record(47, "last page"));
}

TEST(NotePad, ASignalSavesTheNotes) {
    struct Case {
        int signal;
        bool whileTyping;
    };
    // The last case sends the signal with the note still open, and the characters typed so far
    // must be in the file just the same.
    for (const Case c : {Case{SIGTERM, false}, Case{SIGHUP, false}, Case{SIGTERM, true}}) {
        Harness h;
        openPad(h, {key::Space, key::Ins}).type("signalled");
        if (!c.whileTyping) h.keys({key::Enter});
        h.signal(c.signal);
        EXPECT_EQ(h.run(), 0) << c.signal;
        EXPECT_EQ(h.dir.read("notepad.dat"), record(2, "signalled")) << c.signal;
    }
}

}  // namespace
}  // namespace korvelda
