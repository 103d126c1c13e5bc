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

// The diagnostic's screen, fed one key at a time (by runKeyDiagnostic in main_loop.hpp):
// start draws the heading, each key adds its line (the oldest scrolled away when the screen
// is full) and answers whether the test goes on (false after F10); end leaves the screen
// blank with the cursor shown.
class KeyDiagnostic {
  public:
    void start(Console& con);
    bool key(Console& con, KeyCode k);
    static void end(Console& con);

  private:
    static constexpr int kFirstRow = 3;
    int row_ = kFirstRow;
    int count_ = 0;
};

}  // namespace korvelda::app
