#include "calculator/calculator_engine.hpp"

#include <cmath>
#include <cstring>

// How the registers tell the states apart:
//   empty           no running result, operand 0, no pending operation;
//   entering        entryLength > 0;
//   pending         pendingOp is not None;
//   total on view   no running result, operand != 0 (the total), no pending operation.
// Whether a running result is present is hasRunningResult, never "accumulator != 0": a
// running result of exactly 0 (5 - 5 ...) is still a result.

namespace korvelda::calculator {

namespace {

constexpr int kUnitsIndex = 8;  // of the number field: the units digit; the point follows
constexpr int kDecimalColumns = 6;
constexpr int kEntryDigitLimit = 9;  // digits of a typed entry before the point

// The entry, a number text and a step's text are copied into one another whole.
static_assert(sizeof CalculatorState{}.entryText == sizeof NumberText{}.text);
static_assert(sizeof CalcStep{}.text == sizeof NumberText{}.text);

void append(char* text, int& length, char ch) {
    if (length >= kNumberTextCapacity) return;
    text[length++] = ch;
    text[length] = 0;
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

CalcStep step(CalcShow what) {
    CalcStep s;
    s.what = what;
    return s;
}

CalcOutput only(CalcShow what) {
    CalcOutput out;
    out.push(step(what));
    return out;
}

// The entry line: a typed entry stands with its last digit before the point under the units
// digit of the shown lines; a recalled memory value is a whole number text.
CalcStep entryStep(const CalculatorState& c) {
    CalcStep s = step(CalcShow::Entry);
    if (c.entryIsRecalledMemory) {
        s.field = 0;
    } else if (c.pointIndex == 0) {
        s.field = kUnitsIndex - (c.entryLength - 1);
    } else {
        s.field = kUnitsIndex + 1 - c.pointIndex;
    }
    s.text = c.entryText;
    return s;
}

// The work of one key on the registers, collecting the steps the screen takes for it.
class Turn {
  public:
    explicit Turn(CalculatorState& c) : c_(c) {
        // Until a register's text is formed, the text on hand is the entry.
        onHand_.text = c.entryText;
        onHand_.length = c.entryLength;
        onHand_.pointIndex = c.pointIndex;
    }
    const CalcOutput& output() const { return out_; }

    void digit(KeyCode k);
    void point();
    void operatorKey(CalcOp k, char mark);
    void enter();
    void memoryAddSubtract(int sign);
    void displayMemory();
    void recallMemory();
    void clear();
    void squareRoot();
    void freshLine();

  private:
    void beep() { push(CalcShow::Beep); }
    void push(CalcShow what) { out_.push(step(what)); }
    void emptyEntry();
    void showEntry() { out_.push(entryStep(c_)); }
    bool totalOnView() const {
        return c_.entryLength == 0 && c_.pendingOp == CalcOp::None && !c_.hasRunningResult &&
               c_.operand != 0;
    }
    double entryValue() const {
        return readNumberText({c_.entryText.data(), static_cast<std::size_t>(c_.entryLength)});
    }
    void appendToEntry(char ch) { append(c_.entryText.data(), c_.entryLength, ch); }
    void clearEntry();
    bool formatOrRaiseError(double value, bool minusInFront = false);
    void raiseError();
    void showLine(CalcLineKind kind, char mark);
    void showTotal();
    void abandonCalculation();

    CalculatorState& c_;
    CalcOutput out_;
    // The number text that the next line shows: the entry, or the text last formed.
    NumberText onHand_;
};

void Turn::clearEntry() {
    c_.entryText.fill(0);
    c_.entryLength = 0;
    c_.pointIndex = 0;
    c_.entryIsRecalledMemory = false;
    onHand_ = NumberText{};
}

// The entry starts afresh on a new line of the tape window, with nothing pending.
void Turn::freshLine() {
    clearEntry();
    c_.pendingOp = CalcOp::None;
    push(CalcShow::FreshLine);
}

// The entry is emptied; a pending operation stays.
void Turn::emptyEntry() {
    clearEntry();
    push(CalcShow::EntryCursor);
}

// Forms the number text of value with the current places as the text on hand. A value too
// large to show raises ERROR instead, and the text on hand stays what it was.
bool Turn::formatOrRaiseError(double value, bool minusInFront) {
    if (formatNumberText(value, c_.decimalPlaces, minusInFront, onHand_)) return true;
    raiseError();
    return false;
}

// ERROR: the registers are cleared and the next total, whenever it comes, is not shown.
// The key goes on with its remaining steps on the cleared registers.
void Turn::raiseError() {
    push(CalcShow::Error);
    c_.errorPending = true;
    c_.accumulator = 0;
    c_.operand = 0;
    c_.hasRunningResult = false;
}

// The text on hand as a line of the kind: completed to six decimal columns (the places as
// digits, zeros where the text stopped early, the rest blanks; with 0 places the text
// already ends in its seven blanks), then a blank and the mark. The completed text stays on
// hand.
void Turn::showLine(CalcLineKind kind, char mark) {
    NumberText& t = onHand_;
    const int places = c_.decimalPlaces;
    if (places > 0) {
        if (t.pointIndex == 0) {
            t.pointIndex = t.length;
            append(t.text.data(), t.length, '.');
        }
        int after = t.length - t.pointIndex - 1;
        for (; after < places; ++after) append(t.text.data(), t.length, '0');
        for (; after < kDecimalColumns; ++after) append(t.text.data(), t.length, ' ');
    }
    append(t.text.data(), t.length, ' ');
    if (mark != kNoMark) append(t.text.data(), t.length, mark);

    CalcStep s = step(CalcShow::Line);
    s.kind = kind;
    s.text = t.text;
    out_.push(s);
    t.pointIndex = 0;
}

// Ends the calculation after an ERROR: nothing is shown for it, the registers are empty.
void Turn::abandonCalculation() {
    c_.errorPending = false;
    c_.accumulator = 0;
    c_.operand = 0;
    c_.hasRunningResult = false;
    freshLine();
}

// Forms the text of the accumulator and shows it as the total, which then stays in the
// operand; a fresh line follows. A calculation broken by an ERROR ends without a total.
void Turn::showTotal() {
    if (!formatOrRaiseError(c_.accumulator) || c_.errorPending) {
        abandonCalculation();
        return;
    }
    showLine(CalcLineKind::Total, c_.accumulator < 0 ? '-' : ' ');
    c_.operand = c_.accumulator;
    c_.accumulator = 0;
    c_.hasRunningResult = false;
    freshLine();
}

void Turn::digit(KeyCode k) {
    bool accept;
    if (totalOnView()) {
        c_.operand = 0;  // the total is dropped: the digit starts a new calculation
        accept = true;
    } else if (c_.entryIsRecalledMemory) {
        accept = false;  // a recalled value is complete
    } else if (c_.pointIndex > 0) {
        accept = c_.entryLength - c_.pointIndex - 1 < c_.decimalPlaces;
    } else {
        accept = c_.entryLength < kEntryDigitLimit;
    }
    if (accept) {
        appendToEntry(static_cast<char>(k));
    } else {
        beep();
    }
    showEntry();
}

void Turn::point() {
    if (c_.decimalPlaces == 0) {
        beep();
        return;
    }
    if (c_.pointIndex == 0) {
        if (totalOnView()) c_.operand = 0;
        if (c_.entryLength == 0) appendToEntry('0');
        c_.pointIndex = c_.entryLength;
        appendToEntry('.');
    }
    showEntry();
}

void Turn::operatorKey(CalcOp k, char mark) {
    CalculatorState& c = c_;

    if (c.pendingOp == CalcOp::None && !c.hasRunningResult && c.operand == 0 &&
        c.entryLength == 0) {
        beep();
        freshLine();
        return;
    }

    // x or / waiting, then '-': the typed number is negated and the total follows at once.
    if ((c.pendingOp == CalcOp::Multiply || c.pendingOp == CalcOp::Divide) &&
        k == CalcOp::Subtract) {
        c.operand = -entryValue();
        c.accumulator = apply(c.pendingOp, c.accumulator, c.operand);
        if (formatOrRaiseError(c.operand)) showLine(CalcLineKind::Entry, '-');
        showTotal();
        return;
    }

    // The key after a number decides how the number combines, whatever was waiting.
    if (c.pendingOp != CalcOp::None && c.pendingOp != k) c.pendingOp = k;

    if (!c.hasRunningResult && c.pendingOp == CalcOp::None && c.operand == 0) {
        // The first number of a calculation.
        c.accumulator = entryValue();
        c.hasRunningResult = true;
        formatOrRaiseError(c.accumulator);
        c.operand = c.accumulator;
    } else if (c.hasRunningResult && c.entryLength == 0 && c.pendingOp != CalcOp::None) {
        // The key again without a new number: the last number once more; + and - take its
        // magnitude, and + keeps the magnitude as the operand.
        if (c.pendingOp == CalcOp::Add) c.operand = std::fabs(c.operand);
        const double operand = c.pendingOp == CalcOp::Subtract ? std::fabs(c.operand) : c.operand;
        c.accumulator = apply(c.pendingOp, c.accumulator, operand);
        formatOrRaiseError(c.operand);
    } else if (!c.hasRunningResult && c.operand != 0) {
        // The total on view, as shown (cut to the places), starts a new calculation: with
        // its sign for x and /, as a magnitude for + and -.
        double shown = 0;
        if (formatOrRaiseError(c.operand)) {
            shown = readNumberText({onHand_.text.data(), static_cast<std::size_t>(onHand_.length)});
            if ((k == CalcOp::Multiply || k == CalcOp::Divide) && c.operand < 0) shown = -shown;
        }
        c.accumulator = shown;
        c.hasRunningResult = true;
        formatOrRaiseError(c.accumulator);
        c.operand = c.accumulator;
        c.pendingOp = CalcOp::None;
    } else {
        // A new number combines with the running result by the operation now pending. After
        // a subtraction the operand keeps the sign it had in the sum.
        if (c.hasRunningResult && c.entryLength > 0) {
            c.operand = entryValue();
            formatOrRaiseError(c.operand);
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
    showLine(CalcLineKind::Entry, mark);
    emptyEntry();

    // Division by zero, or a result beyond a double: the calculation cannot go on.
    if (!std::isfinite(c.accumulator)) {
        raiseError();
        abandonCalculation();
    }
}

void Turn::enter() {
    CalculatorState& c = c_;
    if (c.pendingOp == CalcOp::None) {
        beep();
        return;
    }
    if (c.entryLength > 0) {
        c.operand = entryValue();
        if (formatOrRaiseError(c.operand)) showLine(CalcLineKind::Entry, kNoMark);
        // A pending subtraction adds: the '-' that set it has already made the running
        // result negative.
        const CalcOp op = c.pendingOp == CalcOp::Subtract ? CalcOp::Add : c.pendingOp;
        c.accumulator = apply(op, c.accumulator, c.operand);
    }
    showTotal();
}

// F1 (sign +1) and F2 (sign -1): the running result, or the total on view, into the memory.
// A number being typed is not used; the entry is emptied after a roll.
void Turn::memoryAddSubtract(int sign) {
    CalculatorState& c = c_;
    const double value = c.pendingOp != CalcOp::None ? c.accumulator : c.operand;
    const double memory = sign > 0 ? c.memory + value : c.memory - value;
    if (!std::isfinite(memory)) {
        raiseError();  // the memory keeps what it held
    } else {
        c.memory = memory;
        if (formatOrRaiseError(value)) {
            showLine(sign > 0 ? CalcLineKind::MemoryAdd : CalcLineKind::MemorySubtract,
                     value > 0 ? ' ' : '-');
        }
    }
    push(CalcShow::Roll);
    emptyEntry();
}

void Turn::displayMemory() {
    if (formatOrRaiseError(c_.memory)) {
        showLine(CalcLineKind::Memory, c_.memory < 0 ? '-' : ' ');
    }
    push(CalcShow::Roll);
    emptyEntry();
}

// F5: the memory's text becomes the entry, with a '-' in front when it is negative. With
// nothing pending it is the first number of a calculation; otherwise the number after the
// pending operation, which the next operator key or Enter reads back with its sign.
void Turn::recallMemory() {
    CalculatorState& c = c_;
    if (c.memory == 0) {
        beep();
        return;
    }
    const double memory = c.memory;
    if (formatOrRaiseError(memory, memory < 0)) {
        c.entryText = onHand_.text;
        c.entryLength = onHand_.length;
        c.pointIndex = onHand_.pointIndex;
        c.entryIsRecalledMemory = true;
        if (c.pendingOp == CalcOp::None) {
            c.accumulator = memory;
            c.hasRunningResult = true;
            if (memory < 0) c.operand = 0;
        } else {
            c.operand = memory;
        }
    }
    showEntry();
}

// F6: the calculation and the typed number go; memory, places, tape and a pending ERROR
// stay (the ERROR still hides the next total).
void Turn::clear() {
    c_.accumulator = 0;
    c_.operand = 0;
    c_.hasRunningResult = false;
    freshLine();
}

// F7: the running result and the pending operation are given up for the root of the entry.
void Turn::squareRoot() {
    CalculatorState& c = c_;
    if (c.entryLength == 0) {
        beep();
        return;
    }
    c.accumulator = entryValue();
    c.hasRunningResult = true;
    c.pendingOp = CalcOp::None;
    if (formatOrRaiseError(c.accumulator)) showLine(CalcLineKind::SquareRoot, ' ');
    if (c.accumulator < 0) {  // only a recalled negative memory value gets here
        raiseError();
        abandonCalculation();
        return;
    }
    c.accumulator = std::sqrt(c.accumulator);
    showTotal();
}

}  // namespace

CalcOutput startCalculator(CalculatorState& calc) {
    const bool errorPending = calc.errorPending;
    calc = CalculatorState{};
    calc.errorPending = errorPending;
    Turn t(calc);
    t.freshLine();
    return t.output();
}

CalcOutput calculatorKey(CalculatorState& calc, KeyCode key) {
    Turn t(calc);
    if (key >= '0' && key <= '9') {
        t.digit(key);
        return t.output();
    }
    switch (key) {
        case '.':
            t.point();
            break;
        case '*':
            t.operatorKey(CalcOp::Multiply, 'x');
            break;
        case '+':
            t.operatorKey(CalcOp::Add, '+');
            break;
        case '-':
            t.operatorKey(CalcOp::Subtract, '-');
            break;
        case '/':
            t.operatorKey(CalcOp::Divide, '/');
            break;
        case key::Enter:
            t.enter();
            break;
        case key::F1:
        case key::F2:
            t.memoryAddSubtract(key == key::F1 ? 1 : -1);
            break;
        case key::F3:
            t.displayMemory();
            break;
        case key::F4:
            calc.memory = 0;  // nothing is shown, and the entry stays
            break;
        case key::F5:
            t.recallMemory();
            break;
        case key::F6:
            t.clear();
            break;
        case key::F7:
            t.squareRoot();
            break;
        default:
            // No Backspace and no '=': Enter gives totals, and only F6 takes back what has
            // been typed.
            return only(CalcShow::Beep);
    }
    return t.output();
}

CalcOutput choosePlaces(CalculatorState& calc, int places) {
    calc.decimalPlaces = places < 0 ? 0 : (places > 6 ? 6 : places);
    return only(CalcShow::EntryCursor);
}

CalcOutput tapeSwitched(const CalculatorState& calc) {
    if (calc.entryLength == 0) return only(CalcShow::EntryCursor);
    CalcOutput out;
    out.push(entryStep(calc));
    return out;
}

std::optional<int> answerPlaces(CalculatorState& calc, KeyCode key) {
    if (key < '0' || key > '6') return std::nullopt;
    calc.question = CalcQuestion::None;
    return key - '0';
}

TapeSwitch switchTape(CalculatorState& calc) {
    if (calc.tapeOn) {
        calc.tapeOn = false;
        return TapeSwitch::Off;
    }
    calc.question = CalcQuestion::PrinterReady;
    return TapeSwitch::AskPrinter;
}

void answerPrinter(CalculatorState& calc, KeyCode key) {
    calc.question = CalcQuestion::None;
    calc.tapeOn = key == key::Enter;
    if (calc.tapeOn) calc.tapeLegendRewritten = true;
}

}  // namespace korvelda::calculator
