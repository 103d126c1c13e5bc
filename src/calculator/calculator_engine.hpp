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
#include "core/keys.hpp"

namespace korvelda::calculator {

// What a shown line on the tape window is; it decides the word after the mark, the tape
// format and how the window rolls.
enum class CalcLineKind : std::uint8_t {
    Entry,
    Total,
    Memory,
    MemoryAdd,
    MemorySubtract,
    SquareRoot
};

constexpr char kNoMark = 0;  // the Enter line: no mark after the number

// One thing the screen does for a key.
enum class CalcShow : std::uint8_t {
    Beep,         // the bell, nothing else
    Line,         // a settled number as a line of the tape window (and of the paper tape)
    Error,        // "ERROR" on the entry line, the bell, and the window rolls up
    Roll,         // the tape window rolls up one line
    Entry,        // the entry line redrawn at its place in the field, the cursor behind it
    EntryCursor,  // the cursor to the entry line's units column
    FreshLine,    // the window rolls up, the cursor to the units column, shown
};

struct CalcStep {
    CalcShow what = CalcShow::Beep;
    CalcLineKind kind = CalcLineKind::Entry;  // of a Line
    // An Entry's first character, as an index of the number field (units digit at 8,
    // point at 9): a typed entry stands under the digits of the shown lines, a recalled
    // memory value (a complete text) at 0.
    int field = 0;
    // A Line: the number text completed to six decimal columns, a blank and the mark, as
    // shown and printed. An Entry: the entry as typed or recalled.
    std::array<char, kNumberTextCapacity + 1> text{};
};

// The steps of one key, in order. The longest key (an operator key that meets ERROR on the
// way) takes six.
class CalcOutput {
  public:
    static constexpr int kCapacity = 12;
    void push(const CalcStep& step) {
        if (count_ < kCapacity) steps_[static_cast<std::size_t>(count_++)] = step;
    }
    int size() const { return count_; }
    const CalcStep& operator[](int i) const { return steps_[static_cast<std::size_t>(i)]; }
    const CalcStep* begin() const { return steps_.data(); }
    const CalcStep* end() const { return steps_.data() + count_; }

  private:
    std::array<CalcStep, kCapacity> steps_{};
    int count_ = 0;
};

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
