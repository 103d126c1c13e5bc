// The calculator's screen is what its state says: at every key wait of a long session, the
// whole screen painted from CalculatorState onto a fresh console (the tape window from
// tapeWindow) is the live console's, cell for cell and attribute for attribute, and so is the
// cursor.
#include <gtest/gtest.h>

#include <string>

#include "calculator/calculator_display.hpp"
#include "calculator/calculator_test_support.hpp"
#include "support/harness.hpp"

namespace korvelda {
using namespace korvelda::calculator;
namespace {

using testing::Harness;
using testing::runCalculatorOn;

// A fresh screen with the calculator painted on it from the state alone.
ConsoleState paintedFrom(const CalculatorState& calc) {
    testing::FakeClock clock;
    testing::FakeTerminal terminal(clock);
    ProgramClock programClock(clock);
    ConsoleState screen;
    Console con(screen, terminal, programClock);
    con.readVideoMode();
    paintCalculatorScreen(con, calc);
    return screen;
}

// "" when the live screen is the one painted from the state, but for row `skipRow`; else
// the first cell where they differ.
std::string difference(const ConsoleState& live, const ConsoleState& painted, int skipRow) {
    for (int row = 0; row < ConsoleState::kRows; ++row) {
        if (row == skipRow) continue;
        for (int column = 0; column < ConsoleState::kColumns; ++column) {
            const Cell is = live.cells[row][column], was = painted.cells[row][column];
            if (is.ch != was.ch || is.attr != was.attr) {
                return "row " + std::to_string(row) + " column " + std::to_string(column) +
                       ": live " + std::to_string(is.ch) + "/" + std::to_string(is.attr) +
                       ", painted " + std::to_string(was.ch) + "/" + std::to_string(was.attr);
            }
        }
    }
    return "";
}

TEST(CalculatorRepaint, TheScreenPaintedFromTheStateIsTheLiveOneAtEveryKey) {
    // Far more lines than the window's 16 rows: every kind of line, ERROR, the places and
    // the paper tape's questions, a recalled memory value on the entry line, and a printer
    // that fails (its report answered with z).
    const char* const session =
        "F8 9 2 12.5 + 7.25 - 3 * 2 Enter F1 F3 100 / 8 Enter F2 F5 + 1 Enter 16 F7 "
        "999999999 * 999999999 Enter 4 F6 F9 Enter 5 + z 6 Enter F9 x F8 0 "
        "1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 Enter F4 12 - 3 Enter F1 10 + F5 F7 "
        "F8 6 1.5 * 3 / 7 Enter 81 F7 F2 F3 F5 - 2 Enter 44";
    Harness h;
    h.printer.failWith("Not a directory");
    bool reportWaits = false;  // the next key wait is the printer report's, on row 3
    h.printer.duringPrint = [&reportWaits] { reportWaits = true; };
    int waits = 0;
    h.terminal.onWait = [&](int /*timeoutMs*/) {
        const ConsoleState& live = h.app.cs;
        const ConsoleState painted = paintedFrom(h.app.calc);
        ++waits;
        SCOPED_TRACE("key wait " + std::to_string(waits) + "\n" + testing::screenDump(live));
        if (reportWaits) {
            // The printer's report, row 3 and the cursor after it, stands until its key.
            EXPECT_EQ(difference(live, painted, 3), "");
        } else {
            EXPECT_EQ(difference(live, painted, -1), "");
            EXPECT_EQ(live.cursorRow, painted.cursorRow);
            EXPECT_EQ(live.cursorColumn, painted.cursorColumn);
            EXPECT_EQ(live.cursorVisible, painted.cursorVisible);
        }
        reportWaits = false;
    };
    runCalculatorOn(h, session);

    // The session did what it is here for: it ran to its end, through the failed printer,
    // with the window full.
    EXPECT_GT(waits, 100);
    EXPECT_EQ(h.text(23, 41, 28), std::string(13, ' ') + "44" + std::string(13, ' '));
    EXPECT_NE(h.text(8, 41, 28), std::string(28, ' '));  // the window is full
    EXPECT_EQ(h.printer.jobs.size(), 1U);
}

}  // namespace
}  // namespace korvelda
