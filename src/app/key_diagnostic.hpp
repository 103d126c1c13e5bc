// korvelda --keys: shows the KeyCode and name of every key pressed, until F10, so that a
// user whose terminal sends unusual keys can see what reaches the program.
#pragma once
#include "core/keys.hpp"
#include "core/text_line.hpp"

namespace korvelda {
class Console;
}  // namespace korvelda

namespace korvelda::app {}

namespace korvelda::app {

// The name of a KeyCode as the key table knows it ("Ctrl+Left", "F1", "'a'", "Ctrl+B").
TextLine keyName(KeyCode code);

// Runs the diagnostic on the console until F10; returns the exit status (0).
int runKeyDiagnostic(Console& con);

}  // namespace korvelda::app
