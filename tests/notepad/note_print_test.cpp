/*
 * Checks the printout of the note pad, both through F5 in the running program and by calling
 * printNotes on a table filled by hand. The harness's printer collects each printout as one string
 * in jobs, which is compared byte for byte with a page built here, or it is told to fail. In the
 * failing case the tests follow the message on row 20 and which key takes it away.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "notepad/note_file.hpp"
#include "notepad/note_pad.hpp"
#include "support/harness.hpp"

namespace korvelda {
using namespace korvelda::notepad;
namespace {

using testing::Harness;

// The printed page with the given 70-byte line for each note number (spaces for the rest).
std::string page(int noteWithText = 0, const std::string& line = "") {
    // Notes count from 1, so the default 0 matches none and gives the page of an empty pad. The
    // line passed in must already be padded to 70 bytes, as it goes in unchanged.
    std::string out = "\r\n" + std::string(36, ' ') + "Note Pad\r\n";
    for (int i = 1; i <= 60; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "   %2d. ", i);
        out += number;
        out += i == noteWithText ? line : std::string(70, ' ');
        out += "\r\n";
    }
    return out + "\f";
}

TEST(NotePrint, PageOfAnEmptyPadIsOnePrintout) {
    Harness h;
    h.keys({key::Enter, key::F2, key::F5});
    EXPECT_EQ(h.run(), -1);
    // In all 2 + 36 + 10 + 60 * 79 + 1 = 4789 bytes, the last one being the form feed.
    const std::string expected = page();
    // Each note line is 7 + 70 characters before its 13 10.
    EXPECT_EQ(expected.size(), 2u + 36 + 10 + 60 * (77 + 2) + 1);
    EXPECT_EQ(h.printer.jobs, std::vector<std::string>{expected});
    EXPECT_EQ(h.row(20), std::string(80, ' '));  // nothing shown
    EXPECT_EQ(h.bells(), 0);
}

TEST(NotePrint, NoteTextsGoOutByteForByteNumberedStraightThrough) {
    Harness h;
    h.app.notes[NoteIndex::ofNumber(7)] = Note::of("Buy stamps");
    // A bare line feed reaches the printer as is.
    h.app.notes[NoteIndex::ofNumber(52)] = Note::of("a\nb");
    h.drive([](App& app) {
        printNotes({.printer = app.printer,
                    .con = app.con,
                    .report = app.printerReport,
                    .keyQuestion = app.keyQuestion},
                   app.notes);
    });
    // Stops the test here if nothing was printed, as the next line reads jobs[0].
    ASSERT_EQ(h.printer.jobs.size(), 1u);
    const std::string& text = h.printer.jobs[0];
    EXPECT_NE(text.find("    7. Buy stamps" + std::string(60, ' ') + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("   52. a\nb" + std::string(67, ' ') + "\r\n"), std::string::npos);
    std::string expected = page(7, "Buy stamps" + std::string(60, ' '));
    const std::string blank52 = "   52. " + std::string(70, ' ');
    // page() places a single text, so the second is put in by swapping note 52's blank line for
    // one of equal length: 3 bytes and 67 spaces.
    expected.replace(expected.find(blank52), blank52.size(), "   52. a\nb" + std::string(67, ' '));
    EXPECT_EQ(text, expected);
}

TEST(NotePrint, ASinkThatCannotBeWrittenIsReportedOnRow20) {
    Harness h;
    h.printer.failWith("Not a directory");
    h.keys({key::Enter, key::F2, key::F5});
    EXPECT_EQ(h.run(), -1);
    // The message takes 35 columns and the 45 spaces fill the row to 80.
    EXPECT_EQ(h.row(20), " Printer not ready: Not a directory" + std::string(45, ' '));
    EXPECT_EQ(h.bells(), 1);
    EXPECT_FALSE(h.dir.exists("LPT1.prn"));

    // The next key only takes the message away.
    Harness next;
    // Each stage gets a fresh program with one more key, since the screen is looked at only where
    // the keys run out.
    next.printer.failWith("Not a directory");
    next.keys({key::Enter, key::F2, key::F5, key::Space});
    EXPECT_EQ(next.run(), -1);
    EXPECT_EQ(next.row(20), std::string(80, ' '));
    EXPECT_EQ(next.app.notePlace.line, 1);
    EXPECT_EQ(next.attrRow(3).substr(5, 70), std::string(70, 'R'));

    // The key after it is the note pad's again.
    Harness then;
    then.printer.failWith("Not a directory");
    // The first Space is used up by the message and the second moves the bar, so two presses make
    // one step.
    then.keys({key::Enter, key::F2, key::F5, key::Space, key::Space});
    EXPECT_EQ(then.run(), -1);
    EXPECT_EQ(then.app.notePlace.line, 2);
    EXPECT_EQ(then.attrRow(3).substr(5, 70), std::string(70, '.'));
    EXPECT_EQ(then.attrRow(4).substr(5, 70), std::string(70, 'R'));
    EXPECT_EQ(then.bells(), 1);
}

}  // namespace
}  // namespace korvelda
