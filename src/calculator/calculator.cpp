#include "calculator/calculator.hpp"

#include "calculator/calculator_display.hpp"
#include "calculator/calculator_engine.hpp"
#include "core/app.hpp"

namespace korvelda::calculator {

void openCalculator(App& app) {
    Console& con = app.con;
    con.readVideoMode();
    con.clearScreen();
    con.hideCursor();
    showCalculatorBanner(app);
    const CalcOutput start = startCalculator(app.calc);
    // The keypad gives its digits for as long as the calculator is open.
    app.terminal.setKeypadDigits(true);
    drawCalculatorFrame(app);
    showCalcOutput(app, start);
}

ToolKey calculatorModeKey(App& app, KeyCode k) {
    CalculatorState& calc = app.calc;
    switch (calc.question) {
        case CalcQuestion::DecimalPlaces:
            if (const std::optional<int> places = answerDecimalPlaces(app, k)) {
                calc.question = CalcQuestion::None;
                showCalcOutput(app, choosePlaces(calc, *places));
            }
            return ToolKey::Handled;
        case CalcQuestion::PrinterReady:
            calc.question = CalcQuestion::None;
            answerPrinterReady(app, k);
            showCalcOutput(app, tapeSwitched(calc));
            return ToolKey::Handled;
        case CalcQuestion::None:
            break;
    }
    switch (k) {
        case key::F8:
            calc.question = CalcQuestion::DecimalPlaces;
            askDecimalPlaces(app);
            break;
        case key::F9:
            if (toggleTape(app)) {
                calc.question = CalcQuestion::PrinterReady;
            } else {
                showCalcOutput(app, tapeSwitched(calc));
            }
            break;
        case key::F10:
            releaseKeypad(app);
            app.con.hideCursor();
            return ToolKey::Close;
        default:
            showCalcOutput(app, calculatorKey(app.calc, k));
            break;
    }
    return ToolKey::Handled;
}

void releaseKeypad(App& app) { app.terminal.setKeypadDigits(false); }

}  // namespace korvelda::calculator
