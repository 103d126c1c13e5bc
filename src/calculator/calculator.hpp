// The adding machine: a full-screen tool, a mode of the main loop.
#pragma once
#include "core/calculator_state.hpp"
#include "core/console.hpp"
#include "core/keys.hpp"
#include "core/modes.hpp"
#include "core/terminal.hpp"

namespace korvelda {
struct App;
struct PrintDesk;
}  // namespace korvelda

namespace korvelda::calculator {

// The calculator opened: a cleared screen, the banner, the registers as each opening finds
// them, the keypad giving its digits, the box and a fresh line.
void openCalculator(Console& con, Terminal& terminal, CalculatorState& calc);
// One key: the model acts on it and the display draws what it gives; F8 and F9 ask the user
// first. F10 closes the calculator (the keypad back to what it was). Takes the whole App for
// the paper tape: the printer, and the report of a printer that refused a line, which stays
// open (KeyQuestion::PrinterNotReady) with the rest of the key's steps kept
// (CalculatorState::stepsAfterReport).
ToolKey calculatorModeKey(App& app, KeyCode key);
// After the printer's report had its key: the paper tape off, and the rest of the key that
// printed shown.
void afterPrinterReport(const PrintDesk& desk, CalculatorState& calc);
// The keypad back to what it was before the calculator opened: at F10, and when the program
// ends while the calculator is open.
void releaseKeypad(Terminal& terminal);

}  // namespace korvelda::calculator
