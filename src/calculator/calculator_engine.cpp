#include "calculator/calculator_engine.hpp"

#include <cmath>
#include <cstring>

#include "calculator/calculator.hpp"
#include "calculator/calculator_display.hpp"
#include "calculator/number_text.hpp"
#include "core/app.hpp"

// How the registers tell the states apart:
//   empty           no running result, operand 0, no pending operation;
//   entering        entryLength > 0;
//   pending         pendingOp is not None;
//   total on view   no running result, operand != 0 (the total), no pending operation.
// Whether a running result is present is hasRunningResult, never "accumulator != 0": a
// running result of exactly 0 (5 - 5 ...) is still a result.

namespace korvelda::calculator {

using namespace calcscreen;

namespace {

void beep(App& app) { app.con.consolePutChar(7); }

void clearEntry(CalculatorState& c) {
    std::memset(c.entryText, 0, sizeof c.entryText);
    c.entryLength = 0;
    c.pointIndex = 0;
    c.entryIsRecalledMemory = false;
}

// The entry starts afresh on a new line of the tape window, with nothing pending.
void freshLine(App& app) {
    clearEntry(app.calc);
    app.calc.pendingOp = CalcOp::None;
    scrollTapeWindow(app);
    app.con.setCursor(kEntryRow, kEntryColumn);
    app.con.showCursor();
}

// The entry is emptied; a pending operation stays.
void emptyEntry(App& app) {
    clearEntry(app.calc);
    app.con.setCursor(kEntryRow, kEntryColumn);
}

bool totalOnView(const CalculatorState& c) {
    return c.entryLength == 0 && c.pendingOp == CalcOp::None && !c.hasRunningResult &&
           c.operand != 0;
}

double entryValue(const CalculatorState& c) {
    return readNumberText({c.entryText, static_cast<std::size_t>(c.entryLength)});
}

void appendToEntry(CalculatorState& c, char ch) {
    if (c.entryLength >= kNumberTextCapacity) return;
    c.entryText[c.entryLength++] = ch;
    c.entryText[c.entryLength] = 0;
}

// Ends the calculation after an ERROR: nothing is shown for it, the registers are empty.
void abandonCalculation(App& app) {
    CalculatorState& c = app.calc;
    c.errorPending = false;
    c.accumulator = 0;
    c.operand = 0;
    c.hasRunningResult = false;
    freshLine(app);
}

// Forms the text of the accumulator and shows it as the total, which then stays in the
// operand; a fresh line follows. A calculation broken by an ERROR ends without a total.
void showTotal(App& app) {
    CalculatorState& c = app.calc;
    if (!formatNumberText(app, c.accumulator) || c.errorPending) {
        abandonCalculation(app);
        return;
    }
    showCalcLine(app, CalcLineKind::Total, c.accumulator < 0 ? '-' : ' ');
    c.operand = c.accumulator;
    c.accumulator = 0;
    c.hasRunningResult = false;
    freshLine(app);
}

void digitKey(App& app, KeyCode k) {
    CalculatorState& c = app.calc;
    bool accept;
    if (totalOnView(c)) {
        c.operand = 0;  // the total is dropped: the digit starts a new calculation
        accept = true;
    } else if (c.entryIsRecalledMemory) {
        accept = false;  // a recalled value is complete
    } else if (c.pointIndex > 0) {
        accept = c.entryLength - c.pointIndex - 1 < c.decimalPlaces;
    } else {
        accept = c.entryLength < c.entryDigitLimit;
    }
    if (accept) {
        appendToEntry(c, static_cast<char>(k));
    } else {
        beep(app);
    }
    showEntryLine(app);
}

void pointKey(App& app) {
    CalculatorState& c = app.calc;
    if (c.decimalPlaces == 0) {
        beep(app);
        return;
    }
    if (c.pointIndex == 0) {
        if (totalOnView(c)) c.operand = 0;
        if (c.entryLength == 0) appendToEntry(c, '0');
        c.pointIndex = c.entryLength;
        appendToEntry(c, '.');
    }
    showEntryLine(app);
}

// The operation of an operator key on the running result.
double apply(CalcOp op, double accumulator, double operand) {
    switch (op) {
        case CalcOp::Multiply:
            return accumulator * operand;
        case CalcOp::Add:
            return accumulator + operand;
        case CalcOp::Subtract:
            return accumulator - operand;
        case CalcOp::Divide:
            return accumulator / operand;
        case CalcOp::None:
            break;
    }
    return accumulator;
}

void operatorKey(App& app, CalcOp k, char mark) {
    CalculatorState& c = app.calc;

    if (c.pendingOp == CalcOp::None && !c.hasRunningResult && c.operand == 0 &&
        c.entryLength == 0) {
        beep(app);
        freshLine(app);
        return;
    }

    // x or / waiting, then '-': the typed number is negated and the total follows at once.
    if ((c.pendingOp == CalcOp::Multiply || c.pendingOp == CalcOp::Divide) &&
        k == CalcOp::Subtract) {
        c.operand = -entryValue(c);
        c.accumulator = apply(c.pendingOp, c.accumulator, c.operand);
        if (formatNumberText(app, c.operand)) showCalcLine(app, CalcLineKind::Entry, '-');
        showTotal(app);
        return;
    }

    // The key after a number decides how the number combines, whatever was waiting.
    if (c.pendingOp != CalcOp::None && c.pendingOp != k) c.pendingOp = k;

    if (!c.hasRunningResult && c.pendingOp == CalcOp::None && c.operand == 0) {
        // The first number of a calculation.
        c.accumulator = entryValue(c);
        c.hasRunningResult = true;
        formatNumberText(app, c.accumulator);
        c.operand = c.accumulator;
    } else if (c.hasRunningResult && c.entryLength == 0 && c.pendingOp != CalcOp::None) {
        // The key again without a new number: the last number once more; + and - take its
        // magnitude, and + keeps the magnitude as the operand.
        if (c.pendingOp == CalcOp::Add) c.operand = std::fabs(c.operand);
        const double operand = c.pendingOp == CalcOp::Subtract ? std::fabs(c.operand) : c.operand;
        c.accumulator = apply(c.pendingOp, c.accumulator, operand);
        formatNumberText(app, c.operand);
    } else if (!c.hasRunningResult && c.operand != 0) {
        // The total on view, as shown (cut to the places), starts a new calculation: with
        // its sign for x and /, as a magnitude for + and -.
        double shown = 0;
        if (formatNumberText(app, c.operand)) {
            shown = readNumberText({c.entryText, static_cast<std::size_t>(c.entryLength)});
            if ((k == CalcOp::Multiply || k == CalcOp::Divide) && c.operand < 0) shown = -shown;
        }
        c.accumulator = shown;
        c.hasRunningResult = true;
        formatNumberText(app, c.accumulator);
        c.operand = c.accumulator;
        c.pendingOp = CalcOp::None;
    } else {
        // A new number combines with the running result by the operation now pending. After
        // a subtraction the operand keeps the sign it had in the sum.
        if (c.hasRunningResult && c.entryLength > 0) {
            c.operand = entryValue(c);
            formatNumberText(app, c.operand);
        }
        c.accumulator = apply(c.pendingOp, c.accumulator, c.operand);
        if (c.pendingOp == CalcOp::Subtract) c.operand = -c.operand;
    }

    // '-' on a fresh first number makes it negative.
    if (k == CalcOp::Subtract && c.pendingOp == CalcOp::None) {
        c.accumulator = -c.accumulator;
        c.operand = c.accumulator;
    }
    c.pendingOp = k;
    showCalcLine(app, CalcLineKind::Entry, mark);
    emptyEntry(app);

    // Division by zero, or a result beyond a double: the calculation cannot go on.
    if (!std::isfinite(c.accumulator)) {
        showCalcError(app);
        abandonCalculation(app);
    }
}

void enterKey(App& app) {
    CalculatorState& c = app.calc;
    if (c.pendingOp == CalcOp::None) {
        beep(app);
        return;
    }
    if (c.entryLength > 0) {
        c.operand = entryValue(c);
        if (formatNumberText(app, c.operand)) showCalcLine(app, CalcLineKind::Entry, kNoMark);
        // A pending subtraction adds: the '-' that set it has already made the running
        // result negative.
        const CalcOp op = c.pendingOp == CalcOp::Subtract ? CalcOp::Add : c.pendingOp;
        c.accumulator = apply(op, c.accumulator, c.operand);
    }
    showTotal(app);
}

void displayMemory(App& app) {
    CalculatorState& c = app.calc;
    if (formatNumberText(app, c.memory)) {
        showCalcLine(app, CalcLineKind::Memory, c.memory < 0 ? '-' : ' ');
    }
    scrollTapeWindow(app);
    emptyEntry(app);
}

void squareRoot(App& app) {
    CalculatorState& c = app.calc;
    if (c.entryLength == 0) {
        beep(app);
        return;
    }
    // The running result and the pending operation are given up for the root of the entry.
    c.accumulator = entryValue(c);
    c.hasRunningResult = true;
    c.pendingOp = CalcOp::None;
    if (formatNumberText(app, c.accumulator)) {
        showCalcLine(app, CalcLineKind::SquareRoot, ' ');
        app.con.setCursor(kEntryRow, 65);
        app.con.consolePrint("SQR");
        scrollTapeWindow(app);
        c.pointIndex = 0;
    }
    if (c.accumulator < 0) {  // only a recalled negative memory value gets here
        showCalcError(app);
        abandonCalculation(app);
        return;
    }
    c.accumulator = std::sqrt(c.accumulator);
    showTotal(app);
}

void clearCalculator(App& app) {
    CalculatorState& c = app.calc;
    c.accumulator = 0;
    c.operand = 0;
    c.hasRunningResult = false;
    freshLine(app);  // a pending ERROR still hides the next total
}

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

}  // namespace

bool formatNumberText(App& app, double value, bool minusInFront) {
    CalculatorState& c = app.calc;
    NumberText t;
    if (!formatNumberText(value, c.decimalPlaces, minusInFront, t)) {
        showCalcError(app);
        return false;
    }
    std::memcpy(c.entryText, t.text, sizeof c.entryText);
    c.entryLength = t.length;
    c.pointIndex = t.pointIndex;
    c.entryIsRecalledMemory = false;
    return true;
}

void showCalcError(App& app) {
    CalculatorState& c = app.calc;
    Console& con = app.con;
    con.scrollWindowUp(0, kEntryRow, kTapeLeft, kEntryRow, kTapeRight);
    con.setCursor(kEntryRow, kErrorColumn);
    con.consolePrint("ERROR");
    beep(app);
    scrollTapeWindow(app);
    // The next total will not be shown, whenever it comes.
    c.errorPending = true;
    c.accumulator = 0;
    c.operand = 0;
    c.hasRunningResult = false;
}

void memoryAddSubtract(App& app, int sign) {
    CalculatorState& c = app.calc;
    const double value = c.pendingOp != CalcOp::None ? c.accumulator : c.operand;
    const double memory = sign > 0 ? c.memory + value : c.memory - value;
    if (!std::isfinite(memory)) {
        showCalcError(app);  // the memory keeps what it held
        return;
    }
    c.memory = memory;
    if (formatNumberText(app, value)) {
        showCalcLine(app, sign > 0 ? CalcLineKind::MemoryAdd : CalcLineKind::MemorySubtract,
                     value > 0 ? ' ' : '-');
    }
}

void recallMemory(App& app) {
    CalculatorState& c = app.calc;
    const double memory = c.memory;
    if (!formatNumberText(app, memory, memory < 0)) return;
    c.entryIsRecalledMemory = true;
    if (c.pendingOp == CalcOp::None) {
        c.accumulator = memory;
        c.hasRunningResult = true;
        if (memory < 0) c.operand = 0;
    } else {
        c.operand = memory;
    }
}

void calculatorKeyLoop(App& app) {
    CalculatorState& c = app.calc;
    c.accumulator = 0;
    c.operand = 0;
    c.hasRunningResult = false;
    freshLine(app);
    for (;;) {
        const KeyCode k = app.con.readKey();
        if (k >= '0' && k <= '9') {
            digitKey(app, k);
            continue;
        }
        switch (k) {
            case '.':
                pointKey(app);
                break;
            case '*':
                operatorKey(app, CalcOp::Multiply, 'x');
                break;
            case '+':
                operatorKey(app, CalcOp::Add, '+');
                break;
            case '-':
                operatorKey(app, CalcOp::Subtract, '-');
                break;
            case '/':
                operatorKey(app, CalcOp::Divide, '/');
                break;
            case key::Enter:
                enterKey(app);
                break;
            case key::F1:
            case key::F2:
                memoryAddSubtract(app, k == key::F1 ? 1 : -1);
                scrollTapeWindow(app);
                emptyEntry(app);
                break;
            case key::F3:
                displayMemory(app);
                break;
            case key::F4:
                c.memory = 0;
                break;
            case key::F5:
                if (c.memory == 0) {
                    beep(app);
                } else {
                    recallMemory(app);
                    showEntryLine(app);
                }
                break;
            case key::F6:
                clearCalculator(app);
                break;
            case key::F7:
                squareRoot(app);
                break;
            case key::F8:
                setDecimalPlaces(app);
                app.con.setCursor(kEntryRow, kEntryColumn);
                break;
            case key::F9:
                toggleTape(app);
                if (c.entryLength == 0) {
                    app.con.setCursor(kEntryRow, kEntryColumn);
                } else {
                    showEntryLine(app);
                }
                break;
            case key::F10:
                return;
            default:
                beep(app);
                break;
        }
    }
}

void runCalculator(App& app) {
    Console& con = app.con;
    CalculatorState& c = app.calc;
    con.readVideoMode();
    con.clearScreen();
    con.hideCursor();
    showCalculatorBanner(app);

    // Each opening starts cleared, but for a pending ERROR: it still hides the next total.
    const bool errorPending = c.errorPending;
    c = CalculatorState{};
    c.errorPending = errorPending;
    {
        KeypadDigits keypad(app);
        drawCalculatorFrame(app);
        calculatorKeyLoop(app);
    }
    con.hideCursor();
    app.ps.programMode = mode::MainMenu;
}

}  // namespace korvelda::calculator
