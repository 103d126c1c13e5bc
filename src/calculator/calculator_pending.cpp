// Placeholder until the calculator is built: F5 beeps.
#include "calculator/calculator.hpp"
#include "shell/app.hpp"

namespace korvelda {
void runCalculator(App& app) { app.con.consolePutChar(7); app.ps.programMode = mode::MainMenu; }
}  // namespace korvelda
