// What each step of a key does to the tape window (CalculatorState::tapeWindow): the model of
// the window, with no screen behind it. The display paints the window from it.
//
// A step changes the window in two halves, with what the step does outside the window
// between them: a Line is printed on the paper tape after its text and mark stand on the entry
// line and before "SQR" and the roll; ERROR rings the bell before the window rolls.
#pragma once
#include <string_view>

#include "calculator/calculator_engine.hpp"
#include "core/calculator_state.hpp"

namespace korvelda::calculator {

// Columns of the window, counted from its left (the box's column 41).
namespace tapecolumn {
constexpr int kLine = 6;       // the first character of a shown line (and of field index 0)
constexpr int kUnits = 14;     // the units digit of a typed entry; the cursor of an empty entry
constexpr int kError = 10;     // "ERROR"
constexpr int kMarkWord = 25;  // "st", "+M", "-M"; "M" one column further
constexpr int kRoot = 24;      // "SQR"
}  // namespace tapecolumn

// The step's first half: everything before its bell or its printing (a Beep changes nothing).
void stepBefore(CalcTapeWindow& window, const CalcStep& step);
// The step's second half: a Line's "SQR" and roll, ERROR's roll; nothing for other steps.
void stepAfter(CalcTapeWindow& window, const CalcStep& step);
// Both halves of every step in order: the window after a key, for a reader without a screen.
void applySteps(CalcTapeWindow& window, const CalcOutput& output);

// The rows roll up one; the entry line comes up blank and the cursor stays where it was.
void rollTapeWindow(CalcTapeWindow& window);
// The text from the column of the entry line, as far as the window reaches; the cursor
// ends just after it.
void writeOnEntryLine(CalcTapeWindow& window, int column, std::string_view text);

}  // namespace korvelda::calculator
