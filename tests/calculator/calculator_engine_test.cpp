#include "calculator/calculator_engine.hpp"

#include <gtest/gtest.h>

#include "calculator/calculator_test_support.hpp"

namespace korvelda {
using namespace korvelda::calculator;
namespace {

using testing::Harness;
using testing::runCalculatorOn;
using testing::tapeLines;
using Lines = std::vector<std::string>;

struct Case {
    const char* keys;
    Lines lines;  // the tape window afterwards, top to bottom
    double accumulator;
    double operand;
    double memory = 0;
    int bells = 0;
    CalcOp pendingOp = CalcOp::None;
};

void check(const Case& c) {
    Harness h;
    runCalculatorOn(h, c.keys);
    SCOPED_TRACE(c.keys);
    const CalculatorState& s = h.app.calc;
    EXPECT_EQ(tapeLines(h), c.lines);
    EXPECT_DOUBLE_EQ(s.accumulator, c.accumulator);
    EXPECT_DOUBLE_EQ(s.operand, c.operand);
    EXPECT_DOUBLE_EQ(s.memory, c.memory);
    EXPECT_EQ(h.bells(), c.bells);
    EXPECT_EQ(s.pendingOp, c.pendingOp);
}

TEST(CalculatorEngine, OperatorsAndTotals) {
    const Case cases[] = {
        {"12 + 3 Enter", {"12 +", "3", "15 st"}, 0, 15},
        {"12 - 3 Enter", {"12 -", "3", "9 - st"}, 0, -9},  // '-' made the 12 negative
        {"12 + 3 - Enter", {"12 +", "3 -", "9 st"}, 0, 9},
        {"12 * 3 Enter", {"12 x", "3", "36 st"}, 0, 36},
        {"12 * 3 + Enter", {"12 x", "3 +", "15 st"}, 0, 15},  // the key after 3 decides
        {"12 * 3 -", {"12 x", "3 -", "36 - st"}, 0, -36},     // x then '-': total at once
        {"12 / 4 -", {"12 /", "4 -", "3 - st"}, 0, -3},
        {"12 + + +", {"12 +", "12 +", "12 +"}, 36, 12, 0, 0, CalcOp::Add},
        {"12 * *", {"12 x", "12 x"}, 144, 12, 0, 0, CalcOp::Multiply},
        {"12 - - Enter", {"12 -", "12 -", "24 - st"}, 0, -24},
        {"0 + 5 Enter", {"0 +", "5", "5 st"}, 0, 5},
    };
    for (const Case& c : cases) check(c);
}

TEST(CalculatorEngine, ATotalIsTakenUpAsShown) {
    const Case cases[] = {
        {"12 + 3 Enter * 4 Enter", {"12 +", "3", "15 st", "15 x", "4", "60 st"}, 0, 60},
        // + and - take the total's magnitude, x and / its sign.
        {"12 - 3 Enter + 2 Enter", {"12 -", "3", "9 - st", "9 +", "2", "11 st"}, 0, 11},
        {"12 - 3 Enter * 2 Enter", {"12 -", "3", "9 - st", "9 x", "2", "18 - st"}, 0, -18},
        {"12 - 3 Enter - 2 Enter", {"12 -", "3", "9 - st", "9 -", "2", "7 - st"}, 0, -7},
        // With 2 places the total 3.33 goes on as 3.33, not as 10/3.
        {"F8 2 10 / 3 Enter * 3 Enter",
         {"10.00 /", "3.00", "3.33 st", "3.33 x", "3.00", "9.99 st"},
         0,
         9.99},
        // A digit or a point right after a total starts a new calculation.
        {"12 + 3 Enter 4 + 1 Enter", {"12 +", "3", "15 st", "4 +", "1", "5 st"}, 0, 5},
        {"F8 1 2 + 3 Enter .5 + 1 Enter",
         {"2.0 +", "3.0", "5.0 st", "0.5 +", "1.0", "1.5 st"},
         0,
         1.5},
        // F6 drops the calculation and the typed 3 (which rolls up unmarked).
        {"12 + 3 F6 4 + 1 Enter", {"12 +", "3", "4 +", "1", "5 st"}, 0, 5},
    };
    for (const Case& c : cases) check(c);
}

TEST(CalculatorEngine, EntryLimitsAndKeysWithoutMeaningBeep) {
    const Case cases[] = {
        {"1234567890", {"123456789"}, 0, 0, 0, 1},  // a tenth digit
        {"F8 2 1.234", {"1.23"}, 0, 0, 0, 1},       // beyond the places
        {"F8 2 1..5", {"1.5"}, 0, 0, 0, 0},         // a second point changes nothing
        {"F8 2 .5", {"0.5"}, 0, 0, 0, 0},           // a point first is "0."
        {"F8 2 123456789.12", {"123456789.12"}, 0, 0, 0, 0},
        {". Enter + F5 F7 a", {}, 0, 0, 0, 6},  // each of these beeps
        {"12 + 3 Enter Enter", {"12 +", "3", "15 st"}, 0, 15, 0, 1},
        {"F8 9 x 3 1.25", {"1.25"}, 0, 0, 0, 2},  // the places prompt asks again
    };
    for (const Case& c : cases) check(c);
}

TEST(CalculatorEngine, MemoryKeys) {
    const Case cases[] = {
        // The running result, not the typed 3, goes to the memory; then the total.
        {"12 + 3 F1", {"12 +", "12 +M"}, 12, 12, 12, 0, CalcOp::Add},
        {"12 + 3 Enter F1", {"12 +", "3", "15 st", "15 +M"}, 0, 15, 15},
        {"7 + F2 F3", {"7 +", "7 -M", "7 - M"}, 7, 7, -7, 0, CalcOp::Add},
        {"7 + F1 F4 F3", {"7 +", "7 +M", "0 M"}, 7, 7, 0, 0, CalcOp::Add},
        // A recalled value starts a calculation, or is the number after a pending one.
        {"7 + F1 F6 F5 + 1 Enter", {"7 +", "7 +M", "7 +", "1", "8 st"}, 0, 8, 7},
        {"12 - 3 Enter F1 10 + F5 Enter",
         {"12 -", "3", "9 - st", "9 - +M", "10 +", "9", "1 st"},
         0,
         1,
         -9},
        {"7 + F1 F6 F5 1", {"7 +", "7 +M", "7"}, 7, 0, 7, 1},  // digits after a recall
    };
    for (const Case& c : cases) check(c);
}

TEST(CalculatorEngine, SquareRoot) {
    const Case cases[] = {
        {"16 F7", {"16 SQR", "4 st"}, 0, 4},
        {"F8 3 2 F7", {"2.000 SQR", "1.414 st"}, 0, 1.4142135623730951},
        {"12 + 16 F7 + 1 Enter", {"12 +", "16 SQR", "4 st", "4 +", "1", "5 st"}, 0, 5},
    };
    for (const Case& c : cases) check(c);
}

// ERROR clears the registers and ends the calculation; the next one works.
TEST(CalculatorEngine, ErrorsEndTheCalculationAndTheNextOneWorks) {
    const Case cases[] = {
        {"999999999 * 999999999 Enter", {"999999999 x", "999999999", "ERROR"}, 0, 0, 0, 1},
        {"999999999 * 999999999 Enter 2 + 3 Enter",
         {"999999999 x", "999999999", "ERROR", "2 +", "3", "5 st"},
         0,
         5,
         0,
         1},
        // Division by zero, at Enter, at a '-' after '/', and at an operator key.
        {"8 / 0 Enter 2 + 3 Enter", {"8 /", "0", "ERROR", "2 +", "3", "5 st"}, 0, 5, 0, 1},
        {"8 / - 2 + 3 Enter", {"8 /", "0 -", "ERROR", "2 +", "3", "5 st"}, 0, 5, 0, 1},
        {"5 / 0 / 2 + 3 Enter", {"5 /", "0 /", "ERROR", "2 +", "3", "5 st"}, 0, 5, 0, 1},
        {"0 / / 2 + 3 Enter", {"0 /", "0 /", "ERROR", "2 +", "3", "5 st"}, 0, 5, 0, 1},
        // A running result of 0 is a result: 0 / 5 is 0, not a division by zero.
        {"0 / 5 / Enter", {"0 /", "5 /", "0 st"}, 0, 0},
        // The root of a recalled negative memory value.
        {"5 - Enter F1 F5 F7 2 + 3 Enter",
         {"5 -", "5 - st", "5 - +M", "5 SQR", "ERROR", "2 +", "3", "5 st"},
         0,
         5,
         -5,
         1},
    };
    for (const Case& c : cases) check(c);
}

TEST(CalculatorEngine, ARunningResultOfZeroIsStillAResult) {
    const Case cases[] = {
        {"5 - 5 + 3 + 2 Enter", {"5 -", "5 +", "3 +", "2", "5 st"}, 0, 5},
        // The x after 5 - 5 + repeats the last number on the result 0 (not on the 5).
        {"5 - 5 + * 7 Enter", {"5 -", "5 +", "5 x", "7", "0 st"}, 0, 0},
        {"5 - 5 + Enter", {"5 -", "5 +", "0 st"}, 0, 0},
    };
    for (const Case& c : cases) check(c);
}

// A memory or running result too large to show gives ERROR, and the next total is then not
// shown, whatever happened in between (F6 included); the calculation after it works.
TEST(CalculatorEngine, AnErrorOnAMemoryKeyHidesTheNextTotal) {
    const Case cases[] = {
        // The running result is too large to show: its calculation ends without a total.
        {"999999999 + + F1 Enter 2 + 3 Enter",
         {"999999999 +", "999999999 +", "ERROR", "2 +", "3", "5 st"},
         0,
         5,
         1999999998,
         1},
        // F3 with nothing under way: the next calculation's total is the one not shown,
        // also after F6.
        {"999999999 + Enter F1 F1 F3 F6 2 + 3 Enter 4 + 1 Enter",
         {"999999999 +M", "999999999 +M", "ERROR", "2 +", "3", "4 +", "1", "5 st"},
         0,
         5,
         1999999998,
         1},
        // A total not shown leaves no running result behind: 4 + 1 is 5.
        {"999999999 + Enter F1 F1 1 + F3 2 Enter 4 + 1 Enter",
         {"999999999 +M", "999999999 +M", "1 +", "ERROR", "2", "4 +", "1", "5 st"},
         0,
         5,
         1999999998,
         1},
        {"999999999 + Enter F1 F1 1 + F5 F6 2 + 3 Enter 4 + 1 Enter",
         {"999999999 +M", "999999999 +M", "1 +", "ERROR", "2 +", "3", "4 +", "1", "5 st"},
         0,
         5,
         1999999998,
         1},
    };
    for (const Case& c : cases) check(c);
}

// The ERROR outlives closing the calculator: the first total after reopening is not shown.
TEST(CalculatorEngine, AnErrorHidesTheFirstTotalAfterReopening) {
    Harness h;
    runCalculatorOn(h, "999999999 + Enter F1 F1 F3 F10");
    runCalculatorOn(h, "2 + 3 Enter 4 + 1 Enter");
    EXPECT_EQ(tapeLines(h), (Lines{"2 +", "3", "4 +", "1", "5 st"}));
    EXPECT_DOUBLE_EQ(h.app.calc.operand, 5);
    EXPECT_FALSE(h.app.calc.errorPending);
}

}  // namespace
}  // namespace korvelda
