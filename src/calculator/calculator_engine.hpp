// The adding machine's key loop and its rules: entry, operators, Enter, totals, memory,
// square root and ERROR. Registers live in app.calc (CalculatorState).
#pragma once

namespace korvelda {
struct App;
}  // namespace korvelda

namespace korvelda::calculator {

// Reads keys until F10 and acts on each; starts with the registers cleared and a fresh line.
void calculatorKeyLoop(App& app);
// F1 (sign +1) and F2 (sign -1): the running result, or the total on view, into the memory.
void memoryAddSubtract(App& app, int sign);
// F5: the memory to the entry (the next operator or Enter reads it).
void recallMemory(App& app);
// "ERROR" on the entry line; the registers are cleared and the next total will not be shown.
void showCalcError(App& app);
// Forms the number text of value into entryText; on a value too large to show, raises
// ERROR and returns false with the entry as it was.
bool formatNumberText(App& app, double value, bool minusInFront = false);

}  // namespace korvelda::calculator
