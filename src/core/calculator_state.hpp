// The adding machine's registers and its tape window. One set for the whole run; each
// opening of the calculator starts them afresh.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "core/calculator_steps.hpp"

namespace korvelda {

// The operation of an operator key: '*' (shown as 'x'), '+', '-', '/'.
enum class CalcOp : std::uint8_t { None, Multiply, Add, Subtract, Divide };

// A question of the calculator waiting for its key.
enum class CalcQuestion : std::uint8_t {
    None,
    DecimalPlaces,  // F8: 0 to 6 places
    PrinterReady,   // F9: Enter when the printer is on, any other key aborts
};

// The tape window of the calculator's box as it stands, whatever has been drawn of it: its
// rows top to bottom, the last one the entry line, and the column of the entry line where the
// cursor stands. Shown lines roll up from the entry line; the one rolled off the top is gone.
struct CalcTapeWindow {
    static constexpr int kRows = 16;
    static constexpr int kColumns = 28;
    using Row = std::array<char, kColumns>;  // one character a column, ' ' where blank

    static constexpr std::array<Row, kRows> blankRows() {
        std::array<Row, kRows> rows{};
        for (Row& row : rows) row.fill(' ');
        return rows;
    }

    std::array<Row, kRows> rows = blankRows();
    // Counted from the window's left column; it may stand just past a text that ends in the
    // last column.
    int cursorColumn = 0;
};

// A key's steps cut short by a printer that refused the paper tape's line: the steps, and
// the one whose Line was refused. Its second half and the steps after it follow once the
// printer's report has had its key.
struct CalcStepsAfterReport {
    CalcOutput steps;
    int refused = 0;
};

struct CalculatorState {
    double accumulator = 0;  // the running result of the calculation in progress
    // Whether a running result is present; kept apart so a result of exactly 0 still counts.
    bool hasRunningResult = false;
    double operand = 0;  // the last number combined; after a total, the total
    double memory = 0;
    // The entry: the number being typed, or the memory's number text after F5.
    std::array<char, 26> entryText{};
    int entryLength = 0;              // 0: the entry is empty
    int pointIndex = 0;               // index of the point in entryText; 0: none
    CalcOp pendingOp = CalcOp::None;  // the operation waiting for its second number
    int decimalPlaces = 0;            // 0..6, set with F8
    bool tapeOn = false;              // every shown line is also printed (F9)
    // The tape has been on since the opening, so the legend's F9 entry has been written
    // anew: it ends in a cell holding 0 where the opening's legend has a blank.
    bool tapeLegendRewritten = false;
    // Set by ERROR: the next total is not shown. Kept by F6 and from one opening to the next.
    bool errorPending = false;
    // The entry holds a value recalled from the memory (F5): shown from column 47, complete.
    bool entryIsRecalledMemory = false;
    CalcQuestion question = CalcQuestion::None;  // the question the next key answers
    CalcTapeWindow tapeWindow;                   // what the box's tape window shows
    // While the printer's report stands: the rest of the key that printed.
    std::optional<CalcStepsAfterReport> stepsAfterReport;
};

}  // namespace korvelda
