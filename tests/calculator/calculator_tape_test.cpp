#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_loop.hpp"
#include "calculator/calculator_test_support.hpp"
#include "support/screen_assertions.hpp"

namespace korvelda {
using namespace korvelda::calculator;
namespace {

using testing::Harness;
using testing::runCalculatorOn;

std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

TEST(CalculatorTape, EveryShownLineIsPrintedInItsFormat) {
    struct Case {
        const char* keys;
        std::string bytes;
    };
    const Case cases[] = {
        {"F9 Enter 12 + 3 Enter",
         sp(7) + "12" + sp(7) + " +\r\n" +    // the number, a blank, the mark
             sp(8) + "3" + sp(7) + " \r\n" +  // Enter's number: no mark
             "\r\n" + sp(7) + "15" + sp(7) + "  " + "  st\r\n"},
        {"F9 Enter 5 + F1 F2 F3", sp(8) + "5" + sp(7) + " +\r\n" + sp(8) + "5" + sp(7) + "  " +
                                      "  +M\r\n\r\n" + sp(8) + "5" + sp(7) + "  " + "  -M\r\n\r\n" +
                                      sp(8) + "0" + sp(7) + "  " + "  M\r\n\r\n"},
        {"F9 Enter 16 F7", sp(7) + "16" + sp(7) + "  " + " SQR\r\n" + "\r\n" + sp(8) + "4" + sp(7) +
                               "  " + "  st\r\n"},
        {"F8 2 F9 Enter 1.5 -", sp(8) + "1.50" + sp(4) + " -\r\n"},
        // ERROR is not a line of the tape; a tape turned off prints nothing more.
        {"F9 Enter 999999999 * 999999999 Enter F9 1 + 2 Enter",
         "999999999" + sp(7) + " x\r\n" + "999999999" + sp(7) + " \r\n"},
        {"F9 x 1 + 2 Enter", ""},
    };
    for (const Case& c : cases) {
        Harness h;
        runCalculatorOn(h, c.keys);
        EXPECT_EQ(h.printer.printed(), c.bytes) << c.keys;
    }
}

TEST(CalculatorTape, EachLineIsAPrintoutOfItsOwn) {
    Harness h;
    runCalculatorOn(h, "F9 Enter 7 + 1 +");
    EXPECT_EQ(h.printer.jobs, (std::vector<std::string>{sp(8) + "7" + sp(7) + " +\r\n",
                                                        sp(8) + "1" + sp(7) + " +\r\n"}));
}

// A printer that cannot be written is reported on row 3 until a key: clear of the box, the
// tape window, the legend and the banner.
TEST(CalculatorTape, APrinterThatCannotBeWrittenIsReportedClearOfTheScreen) {
    Harness h;
    h.printer.failWith("Not a directory");
    // The screen as the line went to the printer, and as the report's key wait shows it.
    ConsoleState before;
    std::optional<ConsoleState> atReport;
    bool printed = false;
    h.printer.duringPrint = [&h, &before, &printed] {
        before = h.app.cs;
        printed = true;
    };
    h.terminal.onWait = [&h, &atReport, &printed](int) {
        if (printed && !atReport) atReport = h.app.cs;
    };
    runCalculatorOn(h, "F9 Enter 12 +");
    ASSERT_TRUE(atReport);
    const ConsoleState& shown = *atReport;
    std::string rowThree;
    for (const Cell& cell : shown.cells[3]) rowThree.push_back(static_cast<char>(cell.ch));
    EXPECT_EQ(rowThree, "Printer not ready: Not a directory" + sp(46));
    EXPECT_EQ(h.bells(), 1);
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            const Cell was = before.cells[row][column], is = shown.cells[row][column];
            if (row == 3) {
                EXPECT_EQ(was.ch, ' ') << "row 3 was free, column " << column;
            } else {
                EXPECT_TRUE(was.ch == is.ch && was.attr == is.attr) << row << "," << column;
            }
        }
    }
}

// After the report's key the screen is as it was and the tape is off: later lines are
// shown, not printed; nothing was written anywhere else.
TEST(CalculatorTape, AfterAFailedLineTheTapeIsOff) {
    Harness answered;
    answered.printer.failWith("Not a directory");
    runCalculatorOn(answered, "F9 Enter 12 + z");
    EXPECT_EQ(answered.row(3), sp(80));
    EXPECT_EQ(answered.app.cs.cursorRow, 23);
    EXPECT_EQ(answered.app.cs.cursorColumn, 55);
    EXPECT_TRUE(answered.app.cs.cursorVisible);
    EXPECT_FALSE(answered.app.calc.tapeOn);
    EXPECT_EQ(answered.text(21, 0, 20), "<F9> Print Tape OFF ");
    EXPECT_EQ(answered.attrRow(21).substr(0, 20), std::string(20, '.'));

    Harness after;
    after.printer.failWith("Not a directory");
    runCalculatorOn(after, "F9 Enter 12 + z 3");
    EXPECT_EQ(after.text(22, 0, 40), sp(40));
    EXPECT_EQ(after.text(22, 40, 30),
              "\xBA" + sp(6) + sp(7) + "12" + sp(7) + " +" + sp(4) + "\xBA");
    EXPECT_EQ(after.text(23, 0, 40), sp(40));
    EXPECT_EQ(after.text(23, 40, 30),
              "\xBA" + sp(14) + "3" + sp(13) + "\xBA");  // 'z' was the answer
    EXPECT_EQ(after.bells(), 1);
    EXPECT_FALSE(after.dir.exists("LPT1.prn"));

    Harness later;
    later.printer.failWith("Not a directory");
    runCalculatorOn(later, "F9 Enter 12 + z 3 + 4 Enter");
    EXPECT_EQ(later.printer.jobs, (std::vector<std::string>{sp(7) + "12" + sp(7) + " +\r\n"}));
    EXPECT_EQ(later.bells(), 1);
}

// In the whole program: the report stands over the key's line not yet rolled, with no idle
// work and nothing else drawn, until a key; that key only takes it away, and the rest of the
// key that printed (the roll, the fresh line) follows it, with the tape off.
TEST(CalculatorTape, TheReportHoldsTheRestOfItsKeyUntilItsKeyComes) {
    Harness h({1985, 1, 1, 9, 0, 0, 0});
    h.printer.failWith("Not a directory");
    h.keys({key::Enter, key::F5, key::F9, key::Enter}).type("12+");
    ASSERT_EQ(h.run(), -1);
    const std::string line = "\xBA" + sp(6) + sp(7) + "12" + sp(7) + " +" + sp(4) + "\xBA";
    EXPECT_EQ(h.text(3, 0, 40), "Printer not ready: Not a directory" + sp(6)) << screenDump(h);
    EXPECT_EQ(h.text(23, 40, 30), line) << screenDump(h);
    EXPECT_EQ(h.text(21, 0, 20), "<F9> Print Tape ON  ");
    const ConsoleState atReport = h.app.cs;
    h.app.clockState.alarm = 9 * 60 + 1;
    h.idle(120000);
    ASSERT_EQ(testing::resume(h), -1);
    EXPECT_TRUE(testing::sameScreen(h.app.cs, atReport)) << screenDump(h);
    EXPECT_EQ(h.bells(), 1);

    h.type("z");
    ASSERT_EQ(testing::resume(h), -1);
    EXPECT_EQ(h.row(3), sp(80));
    EXPECT_EQ(h.text(22, 40, 30), line) << screenDump(h);
    EXPECT_EQ(h.text(23, 40, 30), "\xBA" + sp(14) + sp(14) + "\xBA");
    EXPECT_EQ(h.text(21, 0, 20), "<F9> Print Tape OFF ");
    EXPECT_EQ(h.app.cs.cursorRow, 23);
    EXPECT_EQ(h.app.cs.cursorColumn, 55);
    EXPECT_TRUE(h.app.cs.cursorVisible);

    h.type("3+");
    ASSERT_EQ(testing::resume(h), -1);
    EXPECT_EQ(h.text(22, 40, 30), "\xBA" + sp(6) + sp(8) + "3" + sp(7) + " +" + sp(4) + "\xBA")
        << screenDump(h);
    EXPECT_EQ(h.bells(), 1);
    EXPECT_EQ(h.printer.jobs.size(), 1U);  // the refused line alone
}

// While the calculator waits for keys the keypad gives digits; it is given back on F10
// and when the program is ended from inside the calculator.
class KeypadTerminal : public testing::FakeTerminal {
  public:
    using FakeTerminal::FakeTerminal;
    void setKeypadDigits(bool on) override {
        calls.push_back(on);
        digits = on;
    }
    bool waitKey(int timeoutMs, RawKey& key) override {
        seenAtKeyWait.push_back(digits);
        return FakeTerminal::waitKey(timeoutMs, key);
    }
    std::vector<bool> calls, seenAtKeyWait;
    bool digits = false;
};

TEST(CalculatorTape, TheKeypadGivesDigitsOnlyWhileTheCalculatorIsOpen) {
    for (const bool endBySignal : {false, true}) {
        testing::FakeClock clock;
        KeypadTerminal terminal(clock);
        testing::TempDir dir;
        testing::RecordingPrinter printer;
        App app(terminal, clock, printer, AppConfig{dir.path()});
        // The title screen, the main menu's F5, a digit, then the end of the calculator.
        terminal.pushKey(testing::rawKeyFor(key::Enter));
        terminal.pushKey(testing::rawKeyFor(key::F5));
        terminal.pushKey({'1', 0});
        if (endBySignal) {
            terminal.pushSignal(15);
        } else {
            terminal.pushKey(testing::rawKeyFor(key::F10));
        }
        // After F10 the main menu waits for a key that the script does not have.
        const korvelda::app::RunEnd end = korvelda::app::runProgram(app);
        const bool ended = !end.keysEnded && end.status == 0;
        EXPECT_EQ(ended, endBySignal);
        EXPECT_EQ(terminal.calls, (std::vector<bool>{true, false}));
        // The title and the main menu, the calculator's two keys, and after F10 the main
        // menu again.
        EXPECT_EQ(terminal.seenAtKeyWait,
                  endBySignal ? (std::vector<bool>{false, false, true, true})
                              : (std::vector<bool>{false, false, true, true, false}));
    }
}

}  // namespace
}  // namespace korvelda
