// The adding machine's arithmetic as a model: entry, operators, Enter, totals, memory,
// square root, places and ERROR. It works on the registers alone (CalculatorState), draws
// nothing and prints nothing: each key gives back the steps the screen takes for it, in
// order, and the display draws them; the lines among them also go to the paper tape while
// it is on.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "calculator/number_text.hpp"
#include "core/calculator_state.hpp"
#include "core/calculator_steps.hpp"
#include "core/keys.hpp"

namespace korvelda::calculator {

// The registers as each opening of the calculator finds them: all cleared but a pending
// ERROR, which still hides the next total; then a fresh line.
CalcOutput startCalculator(CalculatorState& calc);
// One key: the digits, '.', '*', '+', '-', '/', Enter and F1 to F7. Every other key beeps;
// F8, F9 and F10 ask the user or leave, which the key loop does (choosePlaces,
// tapeSwitched).
CalcOutput calculatorKey(CalculatorState& calc, KeyCode key);
// F8 answered with 0 to 6 places: numbers formed from now on have them; the entry stays.
CalcOutput choosePlaces(CalculatorState& calc, int places);
// After F9 switched the paper tape: the entry line as it was.
CalcOutput tapeSwitched(const CalculatorState& calc);

// The key that answers F8's question: 0 to 6 gives the places and closes the question; any
// other key leaves it open.
std::optional<int> answerPlaces(CalculatorState& calc, KeyCode key);
// What F9 did: the tape is off now, or the printer question is open.
enum class TapeSwitch : std::uint8_t { Off, AskPrinter };
TapeSwitch switchTape(CalculatorState& calc);
// The key that answers the printer question closes it: Enter turns the tape on (and the
// legend says so from now on), any other key leaves it off.
void answerPrinter(CalculatorState& calc, KeyCode key);

}  // namespace korvelda::calculator
