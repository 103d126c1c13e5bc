// The adding machine's registers.
#pragma once
#include <cstdint>

namespace korvelda {

enum class CalcOp : std::uint8_t { None, Multiply, Add, Subtract, Divide };

struct CalculatorState {
    double accumulator = 0;
    // Whether a running result is present; kept apart so a result of exactly 0 still counts.
    bool hasRunningResult = false;
    double operand = 0;
    double memory = 0;
    char entryText[26]{};
    int entryLength = 0;
    int pointIndex = 0;
    CalcOp pendingOp = CalcOp::None;
    int decimalPlaces = 0;
    int entryDigitLimit = 9;
    bool tapeOn = false;
    bool errorPending = false;  // survives closing and opening the calculator
    bool entryIsRecalledMemory = false;
};

}  // namespace korvelda
