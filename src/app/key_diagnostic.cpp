/*
 * Lists the code and a readable name of each key on the console until F10 is pressed. start draws
 * the heading and sets the row and counter that key then carries forward, one line per key; end
 * clears the screen and shows the cursor again.
 */
#include "app/key_diagnostic.hpp"

#include <array>

#include "core/console.hpp"
#include "core/text_line.hpp"

namespace korvelda::app {

TextLine keyName(KeyCode code) {
    // Indexed by code - key::Home, so the names must stand in the order of the codes from Home to
    // F10.
    static constexpr std::array<const char*, key::F10 - key::Home + 1> kExtended = {
        "Home", "End",        "PgUp",      "PgDn", "Ctrl+Home", "Ctrl+End", "Ins",
        "Del",  "Ctrl+Right", "Ctrl+Left", "F1",   "F2",        "F3",       "F4",
        "F5",   "F6",         "F7",        "F8",   "F9",        "F10"};
    const char* name = nullptr;
    // Names found here win over the ranges tested below: a code from 1 to 26 that has a case shows
    // its key name, not a Ctrl+ letter.
    switch (code) {
        case key::Backspace:
            name = "Backspace";
            break;
        case key::Tab:
            name = "Tab";
            break;
        case key::Enter:
            name = "Enter";
            break;
        case key::Esc:
            name = "Esc";
            break;
        case key::Right:
            name = "Right";
            break;
        case key::Left:
            name = "Left";
            break;
        case key::Up:
            name = "Up";
            break;
        case key::Down:
            name = "Down";
            break;
        case key::Space:
            name = "Space";
            break;
        case key::Other:
            name = "other key";
            break;
        default:
            break;
    }
    if (name == nullptr && code >= key::Home && code <= key::F10)
        name = kExtended[code - key::Home];
    TextLine text;
    if (name) {
        text << name;
    } else if (code >= 1 && code <= 26) {
        // Code 1 gives 'A' + 0, so Ctrl+A; code 26 gives Ctrl+Z.
        text << "Ctrl+" << static_cast<char>('A' + code - 1);
    } else if (code < 32 || code == 127) {
        text << "control ";
        text.number(code);
    } else {
        // The character itself; the cell shows its glyph.
        text << '\'' << static_cast<char>(code) << '\'';
    }
    return text;
}

void KeyDiagnostic::start(Console& con) {
    con.readVideoMode();
    con.clearScreen();
    con.setCursor(0, 0);
    con.write("Korvelda key test: each key you press and the KeyCode it gives. F10 ends.");
    con.setCursor(1, 0);
    con.write("(The numeric keypad gives what a PC keypad without NumLock gives.)");
    con.hideCursor();
    row_ = kFirstRow;
    count_ = 0;
}

bool KeyDiagnostic::key(Console& con, KeyCode k) {
    // The list is full once row_ has passed the last row. Scrolling starts at kFirstRow, so the
    // heading above stays, and the freed bottom row takes the new line.
    if (row_ > ConsoleState::kRows - 1) {
        con.scrollWindowUp(1, kFirstRow, 0, ConsoleState::kRows - 1, ConsoleState::kColumns - 1);
        row_ = ConsoleState::kRows - 1;
    }
    // row_ may end one past the bottom here; the scroll then waits for the next key.
    con.setCursor(row_++, 0);
    TextLine line;
    line << '#';
    line.numberLeft(++count_, 4) << " KeyCode ";
    line.number(k, 3) << "  " << keyName(k);
    con.write(line);
    // F10 is listed like any other key before false ends the test.
    return k != key::F10;
}

// Unlike start and key, this calls present itself, after the clearing and the cursor changes.
void KeyDiagnostic::end(Console& con) {
    con.clearScreen();
    con.setCursor(0, 0);
    con.showCursor();
    con.present();
}

}  // namespace korvelda::app
