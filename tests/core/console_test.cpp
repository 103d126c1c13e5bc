/*
 * Exercises screen output, cursor movement and key input, checking the cells, attributes and
 * cursor held in h.app.cs. Teletype output (write, writeChar) moves the cursor, obeys control
 * characters and keeps the attribute a cell already has. putAttrText and putAttrChar set the
 * attribute along with the character: the first is handed one, the second takes DisplayAttribute,
 * as blanking by scrollWindowUp does. Tests that read text back clear the screen first, because
 * cells of a new harness can hold 0 instead of a space.
 */
#include "core/console.hpp"

#include <gtest/gtest.h>

#include "support/harness.hpp"

namespace korvelda {
namespace {

using testing::Harness;

TEST(Console, TeletypeWrapsAtColumn79AndScrollsPastRow24) {
    Harness h;
    Console& con = h.app.con;
    con.clearScreen();
    con.setCursor(24, 78);
    con.write("ABC");
    // A and B fill row 24's last cells; C wraps to a new row 24 after the screen scrolled.
    EXPECT_EQ(h.text(23, 78, 2), "AB");
    EXPECT_EQ(h.text(24, 0, 1), "C");
    EXPECT_EQ(h.app.cs.cursorRow, 24);
    EXPECT_EQ(h.app.cs.cursorColumn, 1);
}

TEST(Console, TeletypeScrollGivesTheNewRowTheAttributeUnderTheCursor) {
    // Teletype output never uses DisplayAttribute: the row that appears takes the attribute
    // of the cell the cursor stands on when the screen scrolls.
    struct Case {
        std::uint8_t underCursor, display;
        const char* attrs;
    };
    // The two attributes swap places between the cases, so a scroll that took DisplayAttribute for
    // the new row would fail both.
    const Case cases[] = {{attr::Normal, attr::Reverse, "...."},
                          {attr::Reverse, attr::Normal, "RRRR"}};
    for (const Case& c : cases) {
        Harness h;
        Console& con = h.app.con;
        con.clearScreen();
        // Only column 0 needs the attribute. The "\n" written below is a carriage return and then
        // a line feed, so the cursor has already gone from column 6 to column 0 when the screen
        // scrolls.
        h.app.cs.cells[24][0].attr = c.underCursor;
        h.app.cs.DisplayAttribute = c.display;
        con.setCursor(24, 5);
        con.write("x\n");
        EXPECT_EQ(h.attrRow(24).substr(0, 4), c.attrs) << int(c.underCursor);
        EXPECT_EQ(h.text(24, 0, 4), "    ");
    }
}

TEST(Console, ControlCharactersMoveTheCursor) {
    struct Case {
        const char* text;
        int row, column;
    };
    // Each case starts at row 5, column 10. "ab" moves to column 12 and the backspace returns to
    // 11; twelve backspaces are two more than needed, and the row must still be 5, not 4.
    const Case cases[] = {
        {"ab\b", 5, 11},                     // backspace moves left
        {"\b\b\b\b\b\b\b\b\b\b\b\b", 5, 0},  // and stops at column 0
        {"ab\r", 5, 0},                      // carriage return
        {"a\n", 6, 0},                       // "\n" is 13 then 10
        {"\a", 5, 10},                       // bell does not move
    };
    for (const Case& c : cases) {
        Harness h;
        h.app.con.setCursor(5, 10);
        h.app.con.write(c.text);
        EXPECT_EQ(h.app.cs.cursorRow, c.row) << c.text;
        EXPECT_EQ(h.app.cs.cursorColumn, c.column) << c.text;
    }
}

TEST(Console, BellRingsTheTerminal) {
    Harness h;
    h.app.con.writeChar(7);
    EXPECT_EQ(h.bells(), 1);
    EXPECT_EQ(h.app.cs.cursorColumn, 0);
}

TEST(Console, BeepShowsTheScreenThenRingsAndMovesNothing) {
    Harness h;
    h.app.con.setCursor(4, 9);
    // Only the difference counts, since the screen may have been presented before this point.
    const int presents = h.terminal.presents;
    h.app.con.beep();
    EXPECT_EQ(h.bells(), 1);
    EXPECT_EQ(h.terminal.presents, presents + 1);
    EXPECT_EQ(h.app.cs.cursorRow, 4);
    EXPECT_EQ(h.app.cs.cursorColumn, 9);
}

// The attribute is the write's own: DisplayAttribute stays as it was, whatever it is; bytes
// that teletype output would obey (7, 10) are cells like any other.
TEST(Console, AttributeTextWritesItsCellsAndLeavesTheCursorOnTheLast) {
    struct Case {
        const char* what;
        int column, count;
        const char* cells;  // row 6 from column 74
        int cursorColumn;
    };
    // The window is columns 74-79, with a dot for an untouched cell. In the last case five bytes
    // start at column 77 and only three fit, so x and y are dropped and the cursor ends on 79.
    const Case cases[] = {
        {"three cells", 75, 3, ".B\x07\n..", 77},
        {"nothing to write: the cursor stays", 75, 0, "......", 2},
        {"cut at column 79", 77, 5, "...B\x07\n", 79},
    };
    for (const Case& c : cases) {
        Harness h;
        Console& con = h.app.con;
        con.clearScreen();
        // The cursor starts away from row 6 so that the empty write can be seen to leave it at row
        // 1, column 2.
        con.setCursor(1, 2);
        h.app.cs.DisplayAttribute = attr::Reverse;
        const std::array<std::uint8_t, 5> text = {'B', 7, 10, 'x', 'y'};
        con.putAttrText(6, c.column, std::span(text).first(static_cast<std::size_t>(c.count)),
                        attr::Blink);
        std::string cells;
        for (int col = 74; col < 80; ++col) {
            const Cell cell = h.app.cs.cells[6][col];
            // The text written contains no space, so a space marks a cell that was not written and
            // must still have the Normal attribute.
            cells += cell.ch == ' ' ? '.' : static_cast<char>(cell.ch);
            EXPECT_EQ(cell.attr, cell.ch == ' ' ? attr::Normal : attr::Blink) << c.what;
        }
        EXPECT_EQ(cells, c.cells) << c.what;
        EXPECT_EQ(h.text(7, 0, 2), "  ") << c.what;  // nothing ran on into the next row
        EXPECT_EQ(h.app.cs.cursorRow, c.count > 0 ? 6 : 1) << c.what;
        EXPECT_EQ(h.app.cs.cursorColumn, c.cursorColumn) << c.what;
        EXPECT_EQ(h.app.cs.DisplayAttribute, attr::Reverse) << c.what;
        EXPECT_EQ(h.bells(), 0) << c.what;
    }
}

TEST(Console, TeletypeKeepsAttributesWhileBlankingWritesThem) {
    Harness h;
    Console& con = h.app.con;
    con.clearScreen();
    h.app.cs.DisplayAttribute = attr::Reverse;
    // The arguments are line count, top, left, bottom and right. A count of 0 blanks the whole
    // window, here columns 10-19 of row 3, and gives it the Reverse attribute.
    con.scrollWindowUp(0, 3, 10, 3, 19);
    h.app.cs.DisplayAttribute = attr::Normal;
    con.setCursor(3, 8);
    con.write("xxxxyy");
    // Columns 8 and 9 lie before the blanked window and stay Normal; 10-13 stay Reverse although
    // DisplayAttribute was Normal during the write.
    EXPECT_EQ(h.attrRow(3).substr(8, 6), "..RRRR");
    con.setCursor(3, 0);
    h.app.cs.DisplayAttribute = attr::Blink;
    con.putAttrChar('Q');
    EXPECT_EQ(h.app.cs.cells[3][0].attr, attr::Blink);
    EXPECT_EQ(h.app.cs.cursorColumn, 0);  // putAttrChar leaves the cursor
}

TEST(Console, ClearToEndOfScreenOnLastRowBlanksOnlyThatRow) {
    Harness h;
    Console& con = h.app.con;
    con.clearScreen();
    con.setCursor(23, 0);
    con.write("keep");
    con.setCursor(24, 0);
    con.write("gone");
    con.setCursor(24, 2);
    con.clearToEndOfScreen();
    EXPECT_EQ(h.text(23, 0, 4), "keep");
    EXPECT_EQ(h.text(24, 0, 4), "go  ");
    // Starting higher up, the same call also blanks the rows below the cursor, so "keep" on row 23
    // now goes.
    con.setCursor(22, 0);
    con.clearToEndOfScreen();
    EXPECT_EQ(h.text(23, 0, 4), "    ");
}

TEST(Console, ScrollWindowUpMovesRowsAndBlanksTheBottom) {
    Harness h;
    Console& con = h.app.con;
    con.clearScreen();
    for (int r = 0; r < 3; ++r) {
        con.setCursor(r, 0);
        // The digit is written twice, in columns 3 and 4, to straddle the window's right edge: the
        // first moves with the scroll and the second stays. Row 0 therefore ends as "row1" from
        // below plus its own "0".
        con.write("row" + std::to_string(r) + std::to_string(r));
    }
    con.scrollWindowUp(1, 0, 0, 2, 3);
    EXPECT_EQ(h.text(0, 0, 5), "row10");  // only columns 0-3 moved
    EXPECT_EQ(h.text(1, 0, 5), "row21");
    EXPECT_EQ(h.text(2, 0, 5), "    2");
}

TEST(Console, ReadCharAtCursorGivesSpaceForZero) {
    Harness h;
    h.app.con.setCursor(0, 0);
    // The screen is not cleared here, because clearing would store a space and the case of a 0
    // cell would be lost.
    EXPECT_EQ(h.app.cs.cells[0][0].ch, 0);
    EXPECT_EQ(h.app.con.readCharAtCursor(), ' ');
}

TEST(Console, FormatClockTime) {
    struct Case {
        int h, m, s;
        const char* text;
    };
    const Case cases[] = {{9, 5, 7, " 9:05:07"},
                          {0, 0, 0, " 0:00:00"},
                          {13, 0, 0, "13:00:00"},
                          {23, 59, 59, "23:59:59"}};
    for (const Case& c : cases) {
        Harness h({1985, 1, 1, c.h, c.m, c.s, 0});
        const std::array<char, 8> text = h.app.con.formatClockTime();
        // The eight characters carry no terminator, so the string is built from pointer and size.
        EXPECT_EQ(std::string(text.data(), text.size()), c.text);
    }
}

TEST(Console, KeyTranslation) {
    struct Case {
        RawKey raw;
        KeyCode code;
    };
    // A raw key is a character and a scan code. With character 0 the scan code decides: 0x3B to
    // 0x44 give 210 to 219, and extended keys without a code of their own, such as F11, give 255.
    // A nonzero character passes through unchanged, even 130 with scan code 0.
    const Case cases[] = {
        {{0, scan::Up}, key::Up},
        {{0, scan::Down}, key::Down},
        {{0, scan::Left}, key::Left},
        {{0, scan::Right}, key::Right},
        {{0, scan::CtrlLeft}, 209},
        {{0, scan::CtrlRight}, 208},
        {{0, 0x3B}, 210},
        {{0, 0x44}, 219},
        {{0, scan::F11}, 255},
        {{0, scan::ShiftF1}, 255},
        {{0, scan::AltA}, 255},
        {{8, 0x0E}, 8},
        {{13, 0x1C}, 13},
        {{'a', 0x1E}, 'a'},
        {{130, 0}, 130},
    };
    for (const Case& c : cases) EXPECT_EQ(translateKey(c.raw), c.code) << int(c.raw.scan);
}

TEST(Console, PollKeyConsumesTheWaitingKey) {
    Harness h;
    h.keys({'x'});
    EXPECT_EQ(h.app.con.pollKey(), 'x');
    // With no key waiting the answer is 0, and the call does not wait for one.
    EXPECT_EQ(h.app.con.pollKey(), 0);
}

}  // namespace
}  // namespace korvelda
