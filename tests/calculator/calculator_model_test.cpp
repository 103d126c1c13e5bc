// The calculator's model on its own: keys in, the steps for the screen and the registers
// out, with no screen behind it.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/calculator_engine.hpp"
#include "calculator/tape_window.hpp"

namespace korvelda::calculator {
namespace {

using Steps = std::vector<std::string>;

std::string describe(const CalcStep& s) {
    switch (s.what) {
        case CalcShow::Beep:
            return "Beep";
        case CalcShow::Error:
            return "Error";
        case CalcShow::Roll:
            return "Roll";
        case CalcShow::EntryCursor:
            return "EntryCursor";
        case CalcShow::FreshLine:
            return "FreshLine";
        case CalcShow::Entry:
            return "Entry " + std::to_string(s.field) + " '" + s.text.data() + "'";
        case CalcShow::Line:
            break;
    }
    static const char* const kinds[] = {"Entry",     "Total",          "Memory",
                                        "MemoryAdd", "MemorySubtract", "SquareRoot"};
    return std::string("Line ") + kinds[static_cast<int>(s.kind)] + " '" + s.text.data() + "'";
}

Steps describe(const CalcOutput& out) {
    Steps steps;
    for (const CalcStep& s : out) steps.push_back(describe(s));
    return steps;
}

// Words as the other calculator tests write them ("12 + 3 Enter F1"); "F8 2" answers the
// places prompt with 2. Each key's steps change the tape window, as the key handler has
// them do. Gives the steps of the last key.
CalcOutput press(CalculatorState& calc, std::string_view words) {
    CalcOutput last;
    auto stepped = [&calc, &last](const CalcOutput& out) {
        applySteps(calc.tapeWindow, out);
        last = out;
    };
    std::istringstream in{std::string(words)};
    std::string w;
    while (in >> w) {
        if (w == "F8") {
            in >> w;
            stepped(choosePlaces(calc, std::stoi(w)));
        } else if (w == "Enter") {
            stepped(calculatorKey(calc, key::Enter));
        } else if (w.size() >= 2 && w[0] == 'F') {
            stepped(
                calculatorKey(calc, static_cast<KeyCode>(key::F1 + std::stoi(w.substr(1)) - 1)));
        } else {
            for (const char ch : w) stepped(calculatorKey(calc, static_cast<KeyCode>(ch)));
        }
    }
    return last;
}

std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

TEST(CalculatorModel, EachKeyGivesTheStepsOfTheScreenInOrder) {
    struct Case {
        const char* before;
        const char* key;
        Steps steps;
    };
    const Case cases[] = {
        // Entries stand under the digits of the shown lines: units at field index 8.
        {"", "1", {"Entry 8 '1'"}},
        {"123456789", "0", {"Beep", "Entry 0 '123456789'"}},
        {"F8 2 12", ".", {"Entry 7 '12.'"}},
        {"F8 2", ".", {"Entry 8 '0.'"}},
        {"", ".", {"Beep"}},  // 0 places
        {"", "a", {"Beep"}},
        {"12", "F4", {}},  // clears the memory, shows nothing
        {"12", "F6", {"FreshLine"}},
        // A line is the number text, a blank and the mark; totals and memory lines carry the
        // sign as the mark.
        {"", "+", {"Beep", "FreshLine"}},
        {"12", "+", {"Line Entry '" + sp(7) + "12" + sp(7) + " +'", "EntryCursor"}},
        {"F8 2 12.5", "-", {"Line Entry '" + sp(7) + "12.50" + sp(4) + " -'", "EntryCursor"}},
        {"12 + 3",
         "Enter",
         {"Line Entry '" + sp(8) + "3" + sp(7) + " '",
          "Line Total '" + sp(7) + "15" + sp(7) + "  '", "FreshLine"}},
        {"12 * 3",
         "-",
         {"Line Entry '" + sp(8) + "3" + sp(7) + " -'",
          "Line Total '" + sp(7) + "36" + sp(7) + " -'", "FreshLine"}},
        {"", "Enter", {"Beep"}},
        {"7 +", "F1", {"Line MemoryAdd '" + sp(8) + "7" + sp(7) + "  '", "Roll", "EntryCursor"}},
        {"7 + F2", "F3", {"Line Memory '" + sp(8) + "7" + sp(7) + " -'", "Roll", "EntryCursor"}},
        {"", "F5", {"Beep"}},
        // A recalled negative memory value is a whole text with its '-', from field index 0.
        {"7 + F2 F6", "F5", {"Entry 0 '-" + sp(8) + "7" + sp(7) + "'"}},
        {"", "F7", {"Beep"}},
        {"16",
         "F7",
         {"Line SquareRoot '" + sp(7) + "16" + sp(7) + "  '",
          "Line Total '" + sp(8) + "4" + sp(7) + "  '", "FreshLine"}},
        // ERROR where the text is formed, or after the line when the result is no number.
        {"999999999 * 999999999",
         "Enter",
         {"Line Entry '999999999" + sp(7) + " '", "Error", "FreshLine"}},
        {"5 / 0",
         "/",
         {"Line Entry '" + sp(8) + "0" + sp(7) + " /'", "EntryCursor", "Error", "FreshLine"}},
        // An entry whose text cannot be formed is shown as it was typed.
        {"F8 6 999999999.999999", "+", {"Error", "Line Entry '999999999.999999 +'", "EntryCursor"}},
    };
    for (const Case& c : cases) {
        CalculatorState calc;
        press(calc, c.before);
        EXPECT_EQ(describe(press(calc, c.key)), c.steps) << c.before << " | " << c.key;
    }
}

TEST(CalculatorModel, RegistersAfterTheKeys) {
    struct Case {
        const char* keys;
        double accumulator;
        double operand;
        CalcOp pendingOp;
        bool hasRunningResult;
        bool errorPending = false;
    };
    const Case cases[] = {
        // After a subtraction the operand keeps its sign in the sum: x repeats it as -3, +
        // and - repeat its magnitude.
        {"12 + 3 -", 9, -3, CalcOp::Subtract, true},
        {"12 + 3 - *", -27, -3, CalcOp::Multiply, true},
        {"12 + 3 - -", 6, -3, CalcOp::Subtract, true},
        {"12 + 3 - +", 12, 3, CalcOp::Add, true},
        {"12 -", -12, -12, CalcOp::Subtract, true},
        {"12 * 3 -", 0, -36, CalcOp::None, false},
        {"5 - 5 +", 0, 5, CalcOp::Add, true},  // a running result of 0 is a result
        {"12 + 3 Enter", 0, 15, CalcOp::None, false},
        {"12 + 3 Enter 4", 0, 0, CalcOp::None, false},  // the digit drops the total
        // ERROR: registers cleared, and the next total is the one not shown.
        {"F8 6 999999999.999999 +", 0, 0, CalcOp::Add, false, true},
        {"F8 6 999999999.999999 + 1 Enter", 0, 0, CalcOp::None, false},
        {"999999999 + Enter F1 F1 F3", 0, 0, CalcOp::None, false, true},
    };
    for (const Case& c : cases) {
        CalculatorState calc;
        press(calc, c.keys);
        SCOPED_TRACE(c.keys);
        EXPECT_DOUBLE_EQ(calc.accumulator, c.accumulator);
        EXPECT_DOUBLE_EQ(calc.operand, c.operand);
        EXPECT_EQ(calc.pendingOp, c.pendingOp);
        EXPECT_EQ(calc.hasRunningResult, c.hasRunningResult);
        EXPECT_EQ(calc.errorPending, c.errorPending);
    }
}

TEST(CalculatorModel, StartKeepsOnlyAPendingError) {
    CalculatorState calc;
    press(calc, "F8 2 7 + F1 3");
    calc.tapeOn = true;
    calc.errorPending = true;
    EXPECT_EQ(describe(startCalculator(calc)), Steps{"FreshLine"});
    EXPECT_EQ(calc.memory, 0);
    EXPECT_EQ(calc.decimalPlaces, 0);
    EXPECT_FALSE(calc.tapeOn);
    EXPECT_EQ(calc.entryLength, 0);
    EXPECT_FALSE(calc.hasRunningResult);
    EXPECT_EQ(calc.pendingOp, CalcOp::None);
    EXPECT_TRUE(calc.errorPending);
}

// F8 and F9 leave the entry as it was: the cursor goes back to it, or it is redrawn.
TEST(CalculatorModel, PlacesAndTapeLeaveTheEntry) {
    CalculatorState calc;
    press(calc, "12");
    EXPECT_EQ(describe(choosePlaces(calc, 3)), Steps{"EntryCursor"});
    EXPECT_EQ(calc.decimalPlaces, 3);
    EXPECT_EQ(std::string(calc.entryText.data()), "12");
    EXPECT_EQ(describe(press(calc, "+")),
              Steps({"Line Entry '" + sp(7) + "12.000    +'", "EntryCursor"}));  // the new places

    struct Case {
        const char* keys;
        Steps steps;
    };
    const Case cases[] = {
        {"", {"EntryCursor"}},
        {"12", {"Entry 7 '12'"}},
        {"F8 1 3.5", {"Entry 8 '3.5'"}},
        {"12 - Enter F1 F5", {"Entry 0 '-" + sp(7) + "12" + sp(7) + "'"}},
    };
    for (const Case& c : cases) {
        CalculatorState state;
        press(state, c.keys);
        EXPECT_EQ(describe(tapeSwitched(state)), c.steps) << c.keys;
    }
}

// F8's question takes 0 to 6 and nothing else; F9 asks only when the tape is off, and only
// Enter turns it on.
TEST(CalculatorModel, TheQuestionsOfF8AndF9) {
    const struct {
        KeyCode key;
        std::optional<int> places;
    } answers[] = {{'0', 0},
                   {'6', 6},
                   {'7', std::nullopt},
                   {'/', std::nullopt},
                   {key::Enter, std::nullopt},
                   {key::F8, std::nullopt}};
    for (const auto& a : answers) {
        CalculatorState calc;
        calc.question = CalcQuestion::DecimalPlaces;
        EXPECT_EQ(answerPlaces(calc, a.key), a.places) << a.key;
        EXPECT_EQ(calc.question, a.places ? CalcQuestion::None : CalcQuestion::DecimalPlaces);
    }

    for (const KeyCode answer : {KeyCode{key::Enter}, KeyCode{'y'}, KeyCode{key::Esc}}) {
        CalculatorState calc;
        EXPECT_EQ(switchTape(calc), TapeSwitch::AskPrinter);
        EXPECT_EQ(calc.question, CalcQuestion::PrinterReady);
        EXPECT_FALSE(calc.tapeOn);  // nothing prints before the answer
        answerPrinter(calc, answer);
        EXPECT_EQ(calc.question, CalcQuestion::None);
        EXPECT_EQ(calc.tapeOn, answer == key::Enter) << answer;
        if (!calc.tapeOn) continue;
        EXPECT_EQ(switchTape(calc), TapeSwitch::Off);
        EXPECT_FALSE(calc.tapeOn);
        EXPECT_EQ(calc.question, CalcQuestion::None);
    }
}

// The tape window the keys leave, with no screen: each shown line from the window's column 6
// (the screen's 47), rolled up a row by the next, the top one gone.
TEST(CalculatorModel, TheTapeWindowAfterTheKeys) {
    auto at = [](int column, const std::string& text) {
        return sp(column) + text +
               sp(CalcTapeWindow::kColumns - column - static_cast<int>(text.size()));
    };
    auto line = [&at](const std::string& text) { return at(6, text); };
    const std::string blank = sp(CalcTapeWindow::kColumns);
    struct Case {
        const char* keys;
        std::vector<std::string> bottomRows;  // the last rows, the entry line last; above: blank
        int cursorColumn;
    };
    const Case cases[] = {
        {"12 + 3 Enter",
         {line(sp(7) + "12" + sp(7) + " +"), line(sp(8) + "3" + sp(7) + " "), blank,
          line(sp(7) + "15" + sp(7) + "   st"), blank, blank},
         14},
        {"123", {at(12, "123")}, 15},
        {"F8 2 1.5", {at(14, "1.5")}, 17},
        {"5 + F1 F3",
         {line(sp(8) + "5" + sp(7) + " +"), line(sp(8) + "5" + sp(7) + "   +M"), blank,
          line(sp(8) + "5" + sp(7) + "    M"), blank, blank},
         14},
        {"16 F7",
         {line(sp(7) + "16" + sp(7) + "  SQR"), blank, line(sp(8) + "4" + sp(7) + "   st"), blank,
          blank},
         14},
        // ERROR stands on the entry line, and rolls up with it.
        {"999999999 * 999999999 Enter",
         {line("999999999" + sp(7) + " x"), line("999999999" + sp(7) + " "), at(10, "ERROR"), blank,
          blank},
         14},
        {"7 + F2 F6 F5",
         {line(sp(8) + "7" + sp(7) + " +"), line(sp(8) + "7" + sp(7) + "   -M"), blank, blank,
          line("-" + sp(8) + "7" + sp(7))},
         23},
    };
    for (const Case& c : cases) {
        CalculatorState calc;
        press(calc, c.keys);
        SCOPED_TRACE(c.keys);
        const int firstShown = CalcTapeWindow::kRows - static_cast<int>(c.bottomRows.size());
        for (int i = 0; i < CalcTapeWindow::kRows; ++i) {
            const CalcTapeWindow::Row& row = calc.tapeWindow.rows[static_cast<std::size_t>(i)];
            EXPECT_EQ(
                std::string(row.data(), row.size()),
                i < firstShown ? blank : c.bottomRows[static_cast<std::size_t>(i - firstShown)])
                << "row " << i;
        }
        EXPECT_EQ(calc.tapeWindow.cursorColumn, c.cursorColumn);
    }

    // Seventeen lines and the entry line: the first two lines have rolled off the top.
    CalculatorState calc;
    for (int n = 1; n <= 17; ++n) press(calc, std::to_string(n) + " +");
    for (int i = 0; i < 15; ++i) {
        const std::string number = std::to_string(i + 3);
        const CalcTapeWindow::Row& row = calc.tapeWindow.rows[static_cast<std::size_t>(i)];
        EXPECT_EQ(std::string(row.data(), row.size()),
                  line(sp(9 - static_cast<int>(number.size())) + number + sp(7) + " +"))
            << "row " << i;
    }
    EXPECT_EQ(std::string(calc.tapeWindow.rows.back().data(), CalcTapeWindow::kColumns), blank);
}

}  // namespace
}  // namespace korvelda::calculator
