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
bool printOnTape(App& app, CalcLineKind kind, std::string_view line) {
    if (!app.calc.tapeOn) return true;
    const PrintResult result = app.printer.print(tapePrintout(kind, line));
    if (result.printed) return true;
    askAfterPrinterFailure(app, kPrinterReportRow, 0, result.reason);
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
void playSteps(App& app, const CalcOutput& output, int first = 0) {
    Console& con = app.con;
    CalcTapeWindow& window = app.calc.tapeWindow;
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
                if (!printOnTape(app, s.kind, s.text.data())) {
                    app.calc.stepsAfterReport = CalcStepsAfterReport{output, i};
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
    switch (calc.question) {
        case CalcQuestion::DecimalPlaces:
            if (const std::optional<int> places = answerPlaces(calc, k)) {
                clearPlacesQuestion(con);
                playSteps(app, choosePlaces(calc, *places));
            } else {
                con.writeChar(7);
                showPlacesQuestion(con);
            }
            return ToolKey::Handled;
        case CalcQuestion::PrinterReady:
            answerPrinter(calc, k);
            clearPrinterQuestion(con);
            if (calc.tapeOn) showTapeLegend(con, calc);
            playSteps(app, tapeSwitched(calc));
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
                playSteps(app, tapeSwitched(calc));
            }
            break;
        case key::F10:
            releaseKeypad(app.terminal);
            con.hideCursor();
            return ToolKey::Close;
        default:
            playSteps(app, calculatorKey(calc, k));
            break;
    }
    return ToolKey::Handled;
}

void afterPrinterReport(App& app) {
    if (!app.calc.stepsAfterReport) return;
    const CalcStepsAfterReport rest = *app.calc.stepsAfterReport;
    app.calc.stepsAfterReport.reset();
    // A printer that is not there would be reported again at every line: the tape goes off,
    // as the legend now says; F9 asks for the printer again. Only the cursor has to be put
    // back where the tape window has it (a line is printed only while no question is open,
    // with the cursor shown).
    Console& con = app.con;
    app.calc.tapeOn = false;
    showTapeLegend(con, app.calc);
    paintTapeWindow(con, app.calc.tapeWindow);
    con.showCursor();
    finishStep(con, app.calc.tapeWindow, rest.steps[rest.refused]);
    playSteps(app, rest.steps, rest.refused + 1);
}

void releaseKeypad(Terminal& terminal) { terminal.setKeypadDigits(false); }

}  // namespace korvelda::calculator
