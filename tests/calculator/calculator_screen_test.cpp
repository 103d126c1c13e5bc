/*
 * Checks what the calculator puts on the 80 by 25 screen, as text and as one attribute letter a
 * cell: frame, banner, legend, tape window, entry line, prompts and the return to the main menu.
 * Each test feeds scripted keys to a fresh Harness, lets them run out and reads the screen where
 * the program stopped. runCalculatorOn starts in the calculator itself, while openCalculator goes
 * through the title screen and the menu, which the tests of opening and of F10 need.
 */
#include <gtest/gtest.h>

#include <string>

#include "calculator/calculator_test_support.hpp"

namespace korvelda {
namespace {

using testing::Harness;
using testing::runCalculatorOn;
using testing::script;

// n must not be negative: the cast would make it a huge size and the string constructor would
// throw. So padTo80 takes at most 80 characters and boxed at most 28.
std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }
std::string padTo80(std::string s) { return s + sp(80 - static_cast<int>(s.size())); }

// Columns 40-69 of a tape window row: the box's sides around 28 columns.
std::string boxed(const std::string& inner) {
    return "\xBA" + inner + sp(28 - static_cast<int>(inner.size())) + "\xBA";
}
// A shown line: the text from column 47 (index 6 of the window).
std::string shownLine(const std::string& fromColumn47) { return boxed(sp(6) + fromColumn47); }

// The whole program: the title screen takes a key, then F5 opens the calculator.
void openCalculator(Harness& h, const char* words) {
    h.type(" ");
    h.keys({key::F5});
    script(h, words);
    h.run();
}

TEST(CalculatorScreen, BannerBoxAndLegend) {
    Harness h;
    openCalculator(h, "");
    EXPECT_EQ(h.row(0), sp(80));
    EXPECT_EQ(h.row(1), padTo80(sp(23) + " NUMERIC KEY PAD IS ACTIVE"));
    // The highlighted run is 27 cells, one more than the 26 characters of the text: the blank
    // after ACTIVE belongs to the banner, which the row's text cannot show.
    EXPECT_EQ(h.attrRow(1), repeat('.', 23) + repeat('R', 27) + repeat('.', 30));
    EXPECT_EQ(h.row(5), padTo80(sp(40) + "\xC9" + repeat('\xCD', 28) + "\xBB"));
    EXPECT_EQ(h.row(6), padTo80(sp(40) + "\xBA" + sp(9) + "Calculator" + sp(9) + "\xBA"));
    EXPECT_EQ(h.row(7), padTo80(sp(40) + "\xC7" + repeat('\xC4', 28) + "\xB6"));
    for (int r = 8; r <= 12; ++r) EXPECT_EQ(h.row(r), padTo80(sp(40) + boxed(""))) << r;
    EXPECT_EQ(h.row(24), padTo80(sp(40) + "\xC8" + repeat('\xCD', 28) + "\xBC"));
    const std::string legend[] = {
        "<F1> + Memory         <F2> - Memory", "<F3> Display Memory   <F4> Clear Memory",
        "<F5> Recall Memory    <F6> Clear",    "<F7> Square Root      <F8> Set Decimal",
        "<F9> Print Tape OFF   <F10> Quit",
    };
    // The legend takes every other row from 13 to 21; the rows between hold only the box sides.
    for (int i = 0; i < 5; ++i) {
        const int r = 13 + 2 * i;
        EXPECT_EQ(h.row(r),
                  padTo80(legend[i] + sp(40 - static_cast<int>(legend[i].size())) + boxed("")));
        EXPECT_EQ(h.row(r + 1), padTo80(sp(40) + boxed(""))) << r + 1;
    }
    EXPECT_EQ(h.attrRow(21), repeat('.', 80));
    EXPECT_EQ(h.app.cs.cursorRow, 23);
    EXPECT_EQ(h.app.cs.cursorColumn, 55);
    EXPECT_TRUE(h.app.cs.cursorVisible);
}

// A number takes 16 columns, 47 to 62, and 12 after seven blanks ends in column 55. Column 63
// stays blank, 64 takes the operator and 66 the "st" of a total.
TEST(CalculatorScreen, TapeWindowAfterATotal) {
    Harness h;
    runCalculatorOn(h, "12 + 3 Enter");
    // Each line rolls up after it is shown; the total has a blank line above and below.
    const std::string expected[] = {
        shownLine(sp(7) + "12" + sp(7) + " +"),
        shownLine(sp(8) + "3" + sp(7) + " "),
        boxed(""),
        shownLine(sp(7) + "15" + sp(7) + "  " + " st"),
        boxed(""),
        boxed(""),  // the entry line
    };
    for (int i = 0; i < 6; ++i) EXPECT_EQ(h.text(18 + i, 40, 30), expected[i]) << 18 + i;
    EXPECT_EQ(h.text(21, 64, 4), "  st");  // blank mark in 64, "st" at 66
    // Only five lines have rolled up so far, blank ones included, so the rows above 18 are
    // untouched.
    for (int r = 8; r <= 17; ++r) EXPECT_EQ(h.text(r, 40, 30), boxed("")) << r;
}

// An operator's line rolls once, to row 22. The SQR line ends on 19, above a blank, the root 4 and
// another blank.
TEST(CalculatorScreen, MarksStandInColumn64WhateverThePlaces) {
    struct Case {
        const char* keys;
        int row;           // memory lines roll once more after them
        std::string line;  // from column 47
    };
    // 12 is 7 + 2 + 7 characters, 12.50 is 7 + 5 + 4 and 1.500000 is 8 + 8: 16 each time, so the
    // mark does not move. A negative memory shows its minus in the mark column.
    const Case cases[] = {
        {"12 -", 22, sp(7) + "12" + sp(7) + " -"},
        {"F8 2 12.5 +", 22, sp(7) + "12.50" + sp(4) + " +"},
        {"F8 6 1.5 *", 22, sp(8) + "1.500000 x"},
        {"999999999 /", 22, "999999999" + sp(7) + " /"},
        {"5 + F1", 21, sp(8) + "5" + sp(7) + "  " + " +M"},
        {"5 + F2 F3", 21, sp(8) + "5" + sp(7) + " -" + "  M"},
        {"16 F7", 19, sp(7) + "16" + sp(7) + "  " + "SQR"},
    };
    for (const Case& c : cases) {
        Harness h;
        runCalculatorOn(h, c.keys);
        EXPECT_EQ(h.text(c.row, 47, 22), c.line + sp(22 - static_cast<int>(c.line.size())))
            << c.keys;
    }
}

// Digits push the entry to the left until the point is typed; after it the text grows to the
// right. For 12.3 the digits 1 and 2 take columns 54 and 55, the point 56 and the 3 column 57, so
// the cursor is in 58.
TEST(CalculatorScreen, EntryLineKeepsTheUnitsDigitInColumn55) {
    struct Case {
        const char* keys;
        int column;  // where the entry starts
        const char* text;
        int cursorColumn;
    };
    const Case cases[] = {
        {"7", 55, "7", 56},
        {"123", 53, "123", 56},
        {"F8 2 12.3", 54, "12.3", 58},
        {"F8 2 .", 55, "0.", 57},
        {"F8 2 12345.", 51, "12345.", 57},
    };
    for (const Case& c : cases) {
        Harness h;
        runCalculatorOn(h, c.keys);
        const std::string text = c.text;
        EXPECT_EQ(h.text(23, 40, 30), boxed(sp(c.column - 41) + text)) << c.keys;
        EXPECT_EQ(h.app.cs.cursorColumn, c.cursorColumn) << c.keys;
    }
}

TEST(CalculatorScreen, RecalledMemoryStandsFromColumn47) {
    Harness h;
    // -9 into the memory, then recalled with 10 + pending; a refused digit and F9 (answered
    // with Esc) redraw it in the same place.
    runCalculatorOn(h, "12 - 3 Enter F1 10 + F5 4 F9");
    h.type("\x1b");
    h.drive([](App& app) { (void)app; });
    // 12 is subtracted and 3 added, hence -9. The minus takes column 47 ahead of the 16 columns of
    // the number, so the 9 stands in 56, one to the right of a typed units digit.
    const std::string recalled = "-" + sp(8) + "9" + sp(7);
    EXPECT_EQ(h.text(23, 47, 17), recalled);
    EXPECT_EQ(h.text(23, 41, 6), sp(6));
    EXPECT_EQ(h.bells(), 1);  // the refused 4
}

TEST(CalculatorScreen, PlacesPromptAndItsRemoval) {
    Harness h;
    runCalculatorOn(h, "12 F8");
    EXPECT_EQ(h.text(23, 0, 27), "Set Decimal place (0 - 6)  ");
    EXPECT_EQ(h.text(23, 54, 2), "12");

    // The 7 is out of range: it beeps and the question stays open, so the 3 is still taken as its
    // answer.
    Harness after;
    runCalculatorOn(after, "12 F8 7 3");
    EXPECT_EQ(after.text(23, 0, 40), sp(40));
    EXPECT_EQ(after.text(23, 40, 30), boxed(sp(13) + "12"));  // the entry as it was
    EXPECT_EQ(after.app.calc.decimalPlaces, 3);
    EXPECT_EQ(after.bells(), 1);  // the 7
    // The cursor is on the units digit here, not behind it in 56 as it is right after typing.
    EXPECT_EQ(after.app.cs.cursorColumn, 55);
}

// With the tape off F9 asks first: Enter turns the tape on, and another key, here n, leaves it
// off. With the tape on F9 turns it off at once, without a question.
TEST(CalculatorScreen, PrintTapePromptOnAndOff) {
    const std::string legendRest = "  <F10> Quit";
    {
        Harness h;
        runCalculatorOn(h, "F9");
        EXPECT_EQ(h.row(6).substr(0, 33), "Turn your printer On." + sp(12));
        EXPECT_EQ(h.row(7).substr(0, 33), "Press <ENTER> when ready." + sp(8));
        EXPECT_EQ(h.row(8).substr(0, 33), "Press any other key to Abort.    ");
        EXPECT_FALSE(h.app.cs.cursorVisible);
    }
    {
        Harness h;
        runCalculatorOn(h, "F9 Enter");
        EXPECT_TRUE(h.app.calc.tapeOn);
        for (int r = 6; r <= 8; ++r) EXPECT_EQ(h.text(r, 0, 40), sp(40)) << r;
        // ON has two blanks after it and OFF one, so the F9 item keeps its 20 columns and the F10
        // item does not shift. The highlight covers just those 20.
        EXPECT_EQ(h.text(21, 0, 32), "<F9> Print Tape ON  " + legendRest);
        EXPECT_EQ(h.attrRow(21).substr(0, 32), repeat('R', 20) + repeat('.', 12));
        EXPECT_TRUE(h.app.cs.cursorVisible);
        EXPECT_EQ(h.app.cs.cursorColumn, 55);
    }
    {
        Harness h;
        runCalculatorOn(h, "F9 n");
        EXPECT_FALSE(h.app.calc.tapeOn);
        for (int r = 6; r <= 8; ++r) EXPECT_EQ(h.text(r, 0, 40), sp(40)) << r;
        EXPECT_EQ(h.text(21, 0, 32), "<F9> Print Tape OFF" + sp(1) + legendRest);
        EXPECT_EQ(h.attrRow(21).substr(0, 32), repeat('.', 32));
    }
    {
        Harness h;
        runCalculatorOn(h, "F9 Enter 12 F9");
        EXPECT_FALSE(h.app.calc.tapeOn);
        EXPECT_EQ(h.text(21, 0, 32), "<F9> Print Tape OFF" + sp(1) + legendRest);
        EXPECT_EQ(h.attrRow(21).substr(0, 32), repeat('.', 32));
        EXPECT_EQ(h.text(23, 54, 2), "12");  // the entry is redrawn
    }
}

// The product is about 10^18, far past nine integer digits. ERROR ends in column 55, like a units
// digit, and rolls up twice to row 21. Unlike a total it has no blank line above it: the second
// number is on row 20.
TEST(CalculatorScreen, ErrorIsShownOnTheEntryLineAndRollsUp) {
    Harness h;
    runCalculatorOn(h, "999999999 * 999999999 Enter");
    EXPECT_EQ(h.text(21, 40, 30), boxed(sp(10) + "ERROR"));
    EXPECT_EQ(h.text(22, 40, 30), boxed(""));
    EXPECT_EQ(h.text(20, 47, 9), "999999999");
}

TEST(CalculatorScreen, F10ReturnsToTheMainMenuAndReopeningShowsAClearedCalculator) {
    Harness h;
    openCalculator(h, "F8 2 F9 Enter 12 + F1 F10");
    EXPECT_EQ(h.app.mode, mode::MainMenu);
    EXPECT_EQ(h.text(23, 1, 57), "<F1> Calendar     <F3> Time               <F5> Calculator");
    // The banner is gone: the grid's end, blanks, then the TODAY box's title row.
    EXPECT_EQ(h.text(1, 22, 18), sp(18));
    EXPECT_EQ(h.text(1, 40, 23), "\xBA        TODAY        \xBA");
    EXPECT_FALSE(h.app.cs.cursorVisible);

    Harness again;
    // The same keys again, then F5 and a point as a probe: had the 2 places survived, the point
    // would start an entry "0." instead of beeping.
    openCalculator(again, "F8 2 F9 Enter 12 + F1 F10 F5 .");
    EXPECT_EQ(again.app.mode, mode::Calculator);
    for (int r = 8; r <= 23; ++r) EXPECT_EQ(again.text(r, 40, 30), boxed("")) << r;
    EXPECT_EQ(again.text(21, 0, 20), "<F9> Print Tape OFF ");
    EXPECT_EQ(again.attrRow(21).substr(0, 20), repeat('.', 20));
    const CalculatorState& c = again.app.calc;
    EXPECT_EQ(c.memory, 0);
    EXPECT_EQ(c.decimalPlaces, 0);
    EXPECT_FALSE(c.tapeOn);
    EXPECT_EQ(c.entryLength, 0);  // '.' with 0 places beeps
    EXPECT_EQ(again.bells(), 1);
}

}  // namespace
}  // namespace korvelda
