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
// its own. A printer that cannot be written is reported on row 3 and the tape goes off.
class PaperTape {
  public:
    explicit PaperTape(App& app) : app_(app) {}

    void print(CalcLineKind kind, std::string_view line) {
        if (!app_.calc.tapeOn) return;
        const PrintResult result = app_.printer.print(tapePrintout(kind, line));
        if (result.printed) return;

        // The report stands on a row that nothing else of this screen uses; only the cursor
        // has to be put back where the tape window has it. A line is printed only while no
        // question is open, with the cursor shown.
        Console& con = app_.con;
        const PrinterReport report = reportPrinterFailure(con, kPrinterReportRow, 0, result.reason);
        if (con.readKey()) endPrinterReport(con, report);  // no more keys: the report stays

        // A printer that is not there would be reported again at every line: the tape goes
        // off, as the legend now says; F9 asks for the printer again.
        app_.calc.tapeOn = false;
        showTapeLegend(con, app_.calc);
        paintTapeWindow(con, app_.calc.tapeWindow);
        con.showCursor();
    }

  private:
    App& app_;
};

// The steps of one key in their order: each changes the tape window, which is painted after
// each half of it; between the halves a Line goes to the tape, and ERROR and a Beep ring the
// bell.
void playSteps(Console& con, CalcTapeWindow& window, const CalcOutput& output, PaperTape& tape) {
    for (const CalcStep& s : output) {
        stepBefore(window, s);
        paintTapeWindow(con, window);
        switch (s.what) {
            case CalcShow::Beep:
            case CalcShow::Error:
                con.writeChar(7);
                break;
            case CalcShow::Line:
                tape.print(s.kind, s.text.data());
                break;
            case CalcShow::Roll:
            case CalcShow::Entry:
            case CalcShow::EntryCursor:
            case CalcShow::FreshLine:
                break;
        }
        stepAfter(window, s);
        paintTapeWindow(con, window);
        if (s.what == CalcShow::FreshLine) con.showCursor();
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
    PaperTape tape(app);
    switch (calc.question) {
        case CalcQuestion::DecimalPlaces:
            if (const std::optional<int> places = answerPlaces(calc, k)) {
                clearPlacesQuestion(con);
                playSteps(con, calc.tapeWindow, choosePlaces(calc, *places), tape);
            } else {
                con.writeChar(7);
                showPlacesQuestion(con);
            }
            return ToolKey::Handled;
        case CalcQuestion::PrinterReady:
            answerPrinter(calc, k);
            clearPrinterQuestion(con);
            if (calc.tapeOn) showTapeLegend(con, calc);
            playSteps(con, calc.tapeWindow, tapeSwitched(calc), tape);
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
                playSteps(con, calc.tapeWindow, tapeSwitched(calc), tape);
            }
            break;
        case key::F10:
            releaseKeypad(app.terminal);
            con.hideCursor();
            return ToolKey::Close;
        default:
            playSteps(con, calc.tapeWindow, calculatorKey(calc, k), tape);
            break;
    }
    return ToolKey::Handled;
}

void releaseKeypad(Terminal& terminal) { terminal.setKeypadDigits(false); }

}  // namespace korvelda::calculator
