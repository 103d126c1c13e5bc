#include "calculator/calculator.hpp"

#include "calculator/calculator_display.hpp"
#include "calculator/calculator_engine.hpp"
#include "core/app.hpp"

namespace korvelda::calculator {

namespace {

// Turns the keypad's digits on for as long as the calculator is open, also when a signal
// ends the program from inside the key loop.
class KeypadDigits {
  public:
    explicit KeypadDigits(App& app) : app_(app) { app_.terminal.setKeypadDigits(true); }
    ~KeypadDigits() { app_.terminal.setKeypadDigits(false); }
    KeypadDigits(const KeypadDigits&) = delete;
    KeypadDigits& operator=(const KeypadDigits&) = delete;

  private:
    App& app_;
};

// Reads keys until F10: the model acts on each, the display draws what it gives. F8 and F9
// ask the user first.
void calculatorKeyLoop(App& app) {
    for (;;) {
        const KeyCode k = app.con.readKey();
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
                return;
            default:
                showCalcOutput(app, calculatorKey(app.calc, k));
                break;
        }
    }
}

}  // namespace

void runCalculator(App& app) {
    Console& con = app.con;
    con.readVideoMode();
    con.clearScreen();
    con.hideCursor();
    showCalculatorBanner(app);

    const CalcOutput start = startCalculator(app.calc);
    {
        KeypadDigits keypad(app);
        drawCalculatorFrame(app);
        showCalcOutput(app, start);
        calculatorKeyLoop(app);
    }
    con.hideCursor();
    app.mode = mode::MainMenu;
}

}  // namespace korvelda::calculator
