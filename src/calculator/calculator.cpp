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
    switch (k) {
        case key::F8: {
            const int places = askDecimalPlaces(app);
            showCalcOutput(app, choosePlaces(app.calc, places));
            break;
        }
        case key::F9:
            toggleTape(app);
            showCalcOutput(app, tapeSwitched(app.calc));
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
