#include "calculator/calculator.hpp"

#include "calculator/calculator_display.hpp"
#include "calculator/calculator_engine.hpp"
#include "calculator/tape_window.hpp"
#include "core/app.hpp"
#include "core/printer.hpp"

namespace korvelda::calculator {

using namespace calcscreen;

namespace {

// The paper tape: while it is on, each completed line goes to the printer as a printout of
// its own. False when the printer refused it: then its report stands on row 3, a row that
// nothing else of this screen uses, until the main loop's next key.
bool printOnTape(const PrintDesk& desk, const CalculatorState& calc, CalcLineKind kind,
                 std::string_view line) {
    if (!calc.tapeOn) return true;
    const PrintResult result = desk.printer.print(tapePrintout(kind, line));
    if (result.printed) return true;
    askAfterPrinterFailure(desk, kPrinterReportRow, 0, result.reason);
    return false;
}

// A step's second half, painted.
void finishStep(Console& con, CalcTapeWindow& window, const CalcStep& s) {
    stepAfter(window, s);
    paintTapeWindow(con, window);
    if (s.what == CalcShow::FreshLine) con.showCursor();
}

// The steps of one key in their order from `first`: each changes the tape window, which is
// painted after each half of it; between the halves a Line goes to the tape, and ERROR and a
// Beep ring the bell. A Line the printer refuses stops them until the report's key
// (CalculatorState::stepsAfterReport).
void playSteps(const PrintDesk& desk, CalculatorState& calc, const CalcOutput& output,
               int first = 0) {
    Console& con = desk.con;
    CalcTapeWindow& window = calc.tapeWindow;
    for (int i = first; i < output.size(); ++i) {
        const CalcStep& s = output[i];
        stepBefore(window, s);
        paintTapeWindow(con, window);
        switch (s.what) {
            case CalcShow::Beep:
            case CalcShow::Error:
                con.writeChar(7);
                break;
            case CalcShow::Line:
                if (!printOnTape(desk, calc, s.kind, s.text.data())) {
                    calc.stepsAfterReport = CalcStepsAfterReport{output, i};
                    return;
                }
                break;
            case CalcShow::Roll:
            case CalcShow::Entry:
            case CalcShow::EntryCursor:
            case CalcShow::FreshLine:
                break;
        }
        finishStep(con, window, s);
    }
}

}  // namespace

void openCalculator(Console& con, Terminal& terminal, CalculatorState& calc) {
    con.readVideoMode();
    // The opening shows no completed line: nothing is printed.
    applySteps(calc.tapeWindow, startCalculator(calc));
    // The keypad gives its digits for as long as the calculator is open.
    terminal.setKeypadDigits(true);
    paintCalculatorScreen(con, calc);
}

ToolKey calculatorModeKey(App& app, KeyCode k) {
    Console& con = app.con;
    CalculatorState& calc = app.calc;
    const PrintDesk desk{.printer = app.printer,
                         .con = con,
                         .report = app.printerReport,
                         .keyQuestion = app.keyQuestion};
    switch (calc.question) {
        case CalcQuestion::DecimalPlaces:
            if (const std::optional<int> places = answerPlaces(calc, k)) {
                clearPlacesQuestion(con);
                playSteps(desk, calc, choosePlaces(calc, *places));
            } else {
                con.writeChar(7);
                showPlacesQuestion(con);
            }
            return ToolKey::Handled;
        case CalcQuestion::PrinterReady:
            answerPrinter(calc, k);
            clearPrinterQuestion(con);
            if (calc.tapeOn) showTapeLegend(con, calc);
            playSteps(desk, calc, tapeSwitched(calc));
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
                playSteps(desk, calc, tapeSwitched(calc));
            }
            break;
        case key::F10:
            releaseKeypad(app.terminal);
            con.hideCursor();
            return ToolKey::Close;
        default:
            playSteps(desk, calc, calculatorKey(calc, k));
            break;
    }
    return ToolKey::Handled;
}

void afterPrinterReport(const PrintDesk& desk, CalculatorState& calc) {
    if (!calc.stepsAfterReport) return;
    const CalcStepsAfterReport rest = *calc.stepsAfterReport;
    calc.stepsAfterReport.reset();
    // A printer that is not there would be reported again at every line: the tape goes off,
    // as the legend now says; F9 asks for the printer again. Only the cursor has to be put
    // back where the tape window has it (a line is printed only while no question is open,
    // with the cursor shown).
    Console& con = desk.con;
    calc.tapeOn = false;
    showTapeLegend(con, calc);
    paintTapeWindow(con, calc.tapeWindow);
    con.showCursor();
    finishStep(con, calc.tapeWindow, rest.steps[rest.refused]);
    playSteps(desk, calc, rest.steps, rest.refused + 1);
}

void releaseKeypad(Terminal& terminal) { terminal.setKeypadDigits(false); }

}  // namespace korvelda::calculator
