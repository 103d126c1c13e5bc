// The adding machine: a full-screen tool with its own key loop.
#pragma once

namespace korvelda {
struct App;
}  // namespace korvelda

namespace korvelda::calculator {

// Runs until F10; leaves programMode at 1.
void runCalculator(App& app);

}  // namespace korvelda::calculator
