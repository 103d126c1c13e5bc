#include "calculator/calculator.hpp"

#include "calculator/calculator_display.hpp"
#include "calculator/calculator_engine.hpp"
#include "core/app.hpp"
#include "core/printer.hpp"

namespace korvelda::calculator {

using namespace calcscreen;

namespace {

// The paper tape: while it is on, each completed line goes to the printer as a printout of
// its own. A printer that cannot be written is reported on row 3 and the tape goes off.
class PaperTape final : public TapeSink {
  public:
    explicit PaperTape(App& app) : app_(app) {}

    void print(CalcLineKind kind, std::string_view line) override {
        if (!app_.calc.tapeOn) return;
        const PrintResult result = app_.printer.print(tapePrintout(kind, line));
        if (result.printed) return;

        // The report stands on a row that nothing else of this screen uses; only the cursor
        // has to be put back where the calculator had it.
        Console& con = app_.con;
        const ConsoleState& cs = con.state();
        const int row = cs.cursorRow, column = cs.cursorColumn;
        const bool visible = cs.cursorVisible;
        const PrinterReport report = reportPrinterFailure(con, kPrinterReportRow, 0, result.reason);
        if (con.readKey()) endPrinterReport(con, report);  // no more keys: the report stays

        // A printer that is not there would be reported again at every line: the tape goes
        // off, as the legend now says; F9 asks for the printer again.
        app_.calc.tapeOn = false;
        showTapeLegend(con, app_.calc);
        con.setCursor(row, column);
        if (visible)
            con.showCursor();
        else
            con.hideCursor();
    }

  private:
    App& app_;
};

// The calculator's opening shows no completed line.
class NoTape final : public TapeSink {
  public:
    void print(CalcLineKind /*kind*/, std::string_view /*line*/) override {}
};

}  // namespace

void openCalculator(Console& con, Terminal& terminal, CalculatorState& calc) {
    con.readVideoMode();
    con.clearScreen();
    con.hideCursor();
    showCalculatorBanner(con);
    const CalcOutput start = startCalculator(calc);
    // The keypad gives its digits for as long as the calculator is open.
    terminal.setKeypadDigits(true);
    drawCalculatorFrame(con);
    NoTape none;
    showCalcOutput(con, start, none);
}

ToolKey calculatorModeKey(App& app, KeyCode k) {
    Console& con = app.con;
    CalculatorState& calc = app.calc;
    PaperTape tape(app);
    switch (calc.question) {
        case CalcQuestion::DecimalPlaces:
            if (const std::optional<int> places = answerPlaces(calc, k)) {
                clearPlacesQuestion(con);
                showCalcOutput(con, choosePlaces(calc, *places), tape);
            } else {
                con.writeChar(7);
                showPlacesQuestion(con);
            }
            return ToolKey::Handled;
        case CalcQuestion::PrinterReady:
            answerPrinter(calc, k);
            clearPrinterQuestion(con);
            if (calc.tapeOn) showTapeLegend(con, calc);
            showCalcOutput(con, tapeSwitched(calc), tape);
            return ToolKey::Handled;
        case CalcQuestion::None:
            break;
    }
    switch (k) {
        case key::F8:
            calc.question = CalcQuestion::DecimalPlaces;
            showPlacesQuestion(con);
            break;
        case key::F9:
            if (switchTape(calc) == TapeSwitch::AskPrinter) {
                showPrinterQuestion(con);
            } else {
                showTapeLegend(con, calc);
                showCalcOutput(con, tapeSwitched(calc), tape);
            }
            break;
        case key::F10:
            releaseKeypad(app.terminal);
            con.hideCursor();
            return ToolKey::Close;
        default:
            showCalcOutput(con, calculatorKey(calc, k), tape);
            break;
    }
    return ToolKey::Handled;
}

void releaseKeypad(Terminal& terminal) { terminal.setKeypadDigits(false); }

}  // namespace korvelda::calculator
