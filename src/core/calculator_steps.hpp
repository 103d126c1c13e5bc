// The steps the screen takes for one key of the adding machine, as its engine
// (calculator/calculator_engine.hpp) gives them: values, so that the calculator's state can
// keep the rest of a key's steps while the printer's report waits for its key.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace korvelda {

constexpr int kNumberTextCapacity = 25;  // characters of a number text, not counting the NUL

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

}  // namespace korvelda
