// The console layer: an 80x25 text screen of cells (a code page 437 byte and an attribute
// each), a cursor, and the keyboard. Every drawing of the system goes through it; the
// terminal backend only shows what it holds.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/keys.hpp"

namespace korvelda {

class Terminal;
class ProgramClock;

namespace attr {
constexpr std::uint8_t Normal = 7;
constexpr std::uint8_t Reverse = 112;
constexpr std::uint8_t Blink = 135;
}  // namespace attr

// The code page 437 glyphs the screens draw their frames and marks with.
namespace glyph {
constexpr std::uint8_t DoubleTopLeft = 201;               // ╔
constexpr std::uint8_t DoubleTopRight = 187;              // ╗
constexpr std::uint8_t DoubleBottomLeft = 200;            // ╚
constexpr std::uint8_t DoubleBottomRight = 188;           // ╝
constexpr std::uint8_t DoubleHorizontal = 205;            // ═
constexpr std::uint8_t DoubleVertical = 186;              // ║
constexpr std::uint8_t DoubleVerticalSingleRight = 199;   // ╟
constexpr std::uint8_t DoubleVerticalSingleLeft = 182;    // ╢
constexpr std::uint8_t DoubleHorizontalSingleDown = 209;  // ╤
constexpr std::uint8_t DoubleHorizontalSingleUp = 207;    // ╧
constexpr std::uint8_t SingleHorizontal = 196;            // ─
constexpr std::uint8_t SingleVertical = 179;              // │
constexpr std::uint8_t Block = 254;                       // ■
}  // namespace glyph

struct Cell {
    std::uint8_t ch = 0;
    std::uint8_t attr = 0;
};

struct ConsoleState {
    static constexpr int kRows = 25;
    static constexpr int kColumns = 80;

    std::uint8_t DisplayAttribute = attr::Normal;

    std::array<std::array<Cell, kColumns>, kRows> cells{};  // all zero until the first blanking
    int cursorRow = 0;
    int cursorColumn = 0;
    bool cursorVisible = true;
};

class Console {
  public:
    Console(ConsoleState& state, Terminal& terminal, ProgramClock& clock)
        : s_(state), terminal_(terminal), clock_(clock) {}

    // Reads the video mode, always 3 (80x25 text): DisplayAttribute becomes 7.
    void readVideoMode();
    // Moves the cursor; positions outside the screen are clamped to it.
    void setCursor(int row, int column);
    // Every cell becomes a space with DisplayAttribute; the cursor stays.
    void clearScreen();
    // Spaces with DisplayAttribute from the cursor to the end of its row; the cursor stays.
    void clearToEndOfLine();
    // The rest of the cursor's row, then every row below it (none on row 24).
    void clearToEndOfScreen();
    // Scrolls the rectangle up by lines (0: blanks it all); new rows get DisplayAttribute.
    void scrollWindowUp(int lines, int top, int left, int bottom, int right);
    // Teletype output: writes at the cursor keeping the cell's attribute and advances,
    // wrapping from column 79 to the next row and scrolling the screen past row 24;
    // 7 rings the bell, 8 moves left (not past column 0), 10 moves down, 13 to column 0.
    void teletypeChar(std::uint8_t ch);
    // Writes the character's glyph at the cursor keeping the cell's attribute and advances
    // as teletype output does; a control character is shown, never obeyed.
    void putGlyph(std::uint8_t ch);
    // Writes the character with DisplayAttribute under the cursor; the cursor stays.
    void putAttrChar(std::uint8_t ch);
    // Writes the text from (row, column) along the row, each character with the attribute
    // given (DisplayAttribute is neither used nor changed); nothing is written past column 79.
    // The cursor ends on the last cell written, and does not move for an empty text.
    void putAttrText(int row, int column, std::span<const std::uint8_t> text,
                     std::uint8_t attribute);
    void putAttrText(int row, int column, std::string_view text, std::uint8_t attribute);
    // The character under the cursor; a stored 0 reads as 32.
    std::uint8_t readCharAtCursor() const;
    void hideCursor();
    void showCursor();

    // Waits for a key and returns its KeyCode; nothing when the terminal gives no more keys.
    std::optional<KeyCode> readKey();
    // The KeyCode of a waiting key (consumed), or 0 when none waits.
    KeyCode pollKey();
    // As pollKey, but waits up to timeoutMs for a key to arrive.
    KeyCode pollKeyWithin(int timeoutMs);
    // The terminal gives no more keys (Terminal::keysEnded): every wait returns at once.
    bool keysEnded() const;

    // HH:MM:SS of the clock with a space for a leading 0 of the hour.
    std::array<char, 8> formatClockTime();

    // Console output through the system: each character at the cursor as teletypeChar writes
    // it (keeping the cell's attribute), "\n" as 13 then 10, 7 the bell.
    void write(std::string_view text);
    // The same from (row, column).
    void write(int row, int column, std::string_view text);
    // One character the same way; 10 is 13 then 10, 7 is the bell.
    void writeChar(std::uint8_t ch);
    // The character count times, the same way.
    void writeRepeated(std::uint8_t ch, int count);
    // Rings the bell as console output of 7 does: the screen is shown first; nothing moves.
    void beep();

    // Hands the screen to the terminal (done before every key wait and every bell).
    void present();
    ConsoleState& state() { return s_; }
    const ConsoleState& state() const { return s_; }

  private:
    void scrollScreenUp();

    ConsoleState& s_;
    Terminal& terminal_;
    ProgramClock& clock_;
};

}  // namespace korvelda
