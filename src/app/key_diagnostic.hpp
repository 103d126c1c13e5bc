// korvelda --keys: shows the KeyCode and name of every key pressed, until F10, so that a
// user whose terminal sends unusual keys can see what reaches the program.
#pragma once
#include "core/keys.hpp"

namespace korvelda {
class Console;
}  // namespace korvelda

namespace korvelda::app {}

namespace korvelda::app {

// The name of a KeyCode as the key table knows it ("Ctrl+Left", "F1", "'a'", "Ctrl+B").
// Writes into buffer (at least 24 bytes) and returns it.
const char* keyName(KeyCode code, char* buffer);

// Runs the diagnostic on the console until F10; returns the exit status (0).
int runKeyDiagnostic(Console& con);

}  // namespace korvelda::app
