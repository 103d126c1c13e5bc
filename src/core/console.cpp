/*
 * Keeps the text screen as cells in memory and turns the terminal's raw keys into KeyCodes.
 * Drawing changes only the cells and the cursor; the terminal gets them when present() runs, which
 * the key waits and the bell do first. Plain text passes through writeChar and teletypeChar and
 * keeps each cell's attribute, while the putAttr calls and the blanking operations set it. All
 * blanking of whole rows ends in scrollWindowUp.
 */
#include "core/console.hpp"

#include <algorithm>

#include "core/clock_source.hpp"
#include "core/terminal.hpp"

namespace korvelda {

namespace {
struct KeyPair {
    std::uint8_t scan;
    KeyCode code;
};

// Searched in order; the pair with scan code 0 ends it and gives 255.
constexpr auto keyTranslationTable = std::to_array<KeyPair>({
    {scan::Up, key::Up},
    {scan::Down, key::Down},
    {scan::Left, key::Left},
    {scan::Right, key::Right},
    {scan::Home, key::Home},
    {scan::End, key::End},
    {scan::PgUp, key::PgUp},
    {scan::PgDn, key::PgDn},
    {scan::CtrlHome, key::CtrlHome},
    {scan::CtrlEnd, key::CtrlEnd},
    {scan::Ins, key::Ins},
    {scan::Del, key::Del},
    {scan::CtrlLeft, key::CtrlLeft},
    {scan::CtrlRight, key::CtrlRight},
    {0x3B, key::F1},
    {0x3C, key::F2},
    {0x3D, key::F3},
    {0x3E, key::F4},
    {0x3F, key::F5},
    {0x40, key::F6},
    {0x41, key::F7},
    {0x42, key::F8},
    {0x43, key::F9},
    {0x44, key::F10},
    {0, key::Other},
});
}  // namespace

KeyCode translateKey(RawKey raw) {
    // A key with a character is its own code; the scan code counts only when the character is 0.
    if (raw.ch != 0) return raw.ch;
    for (const KeyPair& p : keyTranslationTable) {
        // The closing pair with scan code 0 matches whatever is left, so an unknown key gives
        // key::Other.
        if (p.scan == 0 || p.scan == raw.scan) return p.code;
    }
    return key::Other;
}

void Console::readVideoMode() { s_.DisplayAttribute = attr::Normal; }

void Console::setCursor(int row, int column) {
    s_.cursorRow = std::clamp(row, 0, ConsoleState::kRows - 1);
    s_.cursorColumn = std::clamp(column, 0, ConsoleState::kColumns - 1);
}

void Console::clearScreen() {
    scrollWindowUp(0, 0, 0, ConsoleState::kRows - 1, ConsoleState::kColumns - 1);
}

void Console::clearToEndOfLine() {
    for (int c = s_.cursorColumn; c < ConsoleState::kColumns; ++c) {
        s_.cells[s_.cursorRow][c] = Cell{' ', s_.DisplayAttribute};
    }
}

void Console::clearToEndOfScreen() {
    clearToEndOfLine();
    // On row 24 nothing lies below. Without this test row 25 would be clamped back to 24, and the
    // cells left of the cursor would be blanked too.
    if (s_.cursorRow + 1 != ConsoleState::kRows) {
        scrollWindowUp(0, s_.cursorRow + 1, 0, ConsoleState::kRows - 1, ConsoleState::kColumns - 1);
    }
}

void Console::scrollWindowUp(int lines, int top, int left, int bottom, int right) {
    top = std::clamp(top, 0, ConsoleState::kRows - 1);
    bottom = std::clamp(bottom, 0, ConsoleState::kRows - 1);
    left = std::clamp(left, 0, ConsoleState::kColumns - 1);
    right = std::clamp(right, 0, ConsoleState::kColumns - 1);
    if (top > bottom || left > right) return;
    const int height = bottom - top + 1;
    if (lines <= 0 || lines > height) lines = height;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            s_.cells[r][c] =
                r + lines <= bottom ? s_.cells[r + lines][c] : Cell{' ', s_.DisplayAttribute};
        }
    }
}

// Teletype scrolling: the new bottom row takes the attribute of the cell under the cursor,
// not DisplayAttribute, which only the attribute writes and the blanking operations use.
void Console::scrollScreenUp() {
    // scrollWindowUp blanks with DisplayAttribute, so it is lent the cell's attribute for the call
    // and put back afterwards.
    const std::uint8_t display = s_.DisplayAttribute;
    s_.DisplayAttribute = s_.cells[s_.cursorRow][s_.cursorColumn].attr;
    scrollWindowUp(1, 0, 0, ConsoleState::kRows - 1, ConsoleState::kColumns - 1);
    s_.DisplayAttribute = display;
}

void Console::teletypeChar(std::uint8_t ch) {
    switch (ch) {
        case 7:
            // The screen is handed over first, so that what was drawn before the bell is visible
            // when it sounds.
            present();
            terminal_.bell();
            return;
        case 8:
            if (s_.cursorColumn > 0) --s_.cursorColumn;
            return;
        case 10:
            // On the last row the cursor stays and the text moves up instead. The column is kept
            // in both cases.
            if (s_.cursorRow + 1 >= ConsoleState::kRows) {
                scrollScreenUp();
            } else {
                ++s_.cursorRow;
            }
            return;
        case 13:
            s_.cursorColumn = 0;
            return;
        default:
            break;
    }
    putGlyph(ch);
}

void Console::putGlyph(std::uint8_t ch) {
    s_.cells[s_.cursorRow][s_.cursorColumn].ch = ch;
    if (++s_.cursorColumn >= ConsoleState::kColumns) {
        // The column goes to 0 before the line feed, which leaves it alone. On row 24 the scroll
        // therefore takes its attribute from the cell in column 0.
        s_.cursorColumn = 0;
        teletypeChar(10);
    }
}

void Console::putAttrChar(std::uint8_t ch) {
    s_.cells[s_.cursorRow][s_.cursorColumn] = Cell{ch, s_.DisplayAttribute};
}

void Console::putAttrText(int row, int column, std::string_view text, std::uint8_t attribute) {
    putAttrText(row, column,
                std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                attribute);
}

void Console::putAttrText(int row, int column, std::span<const std::uint8_t> text,
                          std::uint8_t attribute) {
    if (text.empty()) return;
    setCursor(row, column);
    // At least 1, since the text is not empty and setCursor keeps the column at 79 or less. Five
    // characters at column 78 give n = 2, and the cursor ends on column 79.
    const int n = std::min(static_cast<int>(text.size()), ConsoleState::kColumns - s_.cursorColumn);
    Cell* cells = s_.cells[static_cast<std::size_t>(s_.cursorRow)].data() + s_.cursorColumn;
    for (int i = 0; i < n; ++i) cells[i] = Cell{text[static_cast<std::size_t>(i)], attribute};
    s_.cursorColumn += n - 1;
}

std::uint8_t Console::readCharAtCursor() const {
    std::uint8_t ch = s_.cells[s_.cursorRow][s_.cursorColumn].ch;
    return ch == 0 ? ' ' : ch;
}

void Console::hideCursor() { s_.cursorVisible = false; }

void Console::showCursor() { s_.cursorVisible = true; }

std::optional<KeyCode> Console::readKey() {
    present();
    RawKey raw;
    while (!terminal_.waitKey(-1, raw)) {
        // A wait that ended without a key is repeated unless no more keys can come; otherwise this
        // loop would never end.
        if (terminal_.keysEnded()) return std::nullopt;
    }
    return translateKey(raw);
}

bool Console::keysEnded() const { return terminal_.keysEnded(); }

KeyCode Console::pollKey() { return pollKeyWithin(0); }

KeyCode Console::pollKeyWithin(int timeoutMs) {
    present();
    RawKey raw;
    // key::None also comes back when the keys have ended; a caller that polls in a loop tells the
    // two apart with keysEnded().
    if (!terminal_.waitKey(timeoutMs, raw)) return key::None;
    return translateKey(raw);
}

std::array<char, 8> Console::formatClockTime() {
    const LocalTime t = clock_.now();
    const std::array<int, 3> parts = {t.hour, t.minute, t.second};
    std::array<char, 8> text{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Each part starts at i * 3, leaving indexes 2 and 5 for the colons: 9:05:07 becomes
        // "09:05:07", then " 9:05:07" below.
        text[i * 3] = static_cast<char>('0' + parts[i] / 10);
        text[i * 3 + 1] = static_cast<char>('0' + parts[i] % 10);
        if (i < 2) text[i * 3 + 2] = ':';
    }
    if (text[0] == '0') text[0] = ' ';
    return text;
}

void Console::write(std::string_view text) {
    for (const char c : text) writeChar(static_cast<std::uint8_t>(c));
}

void Console::write(int row, int column, std::string_view text) {
    setCursor(row, column);
    write(text);
}

void Console::writeChar(std::uint8_t ch) {
    // teletypeChar(10) alone moves down in the same column, so a new line needs the 13 first.
    if (ch == 10) teletypeChar(13);
    teletypeChar(ch);
}

void Console::writeRepeated(std::uint8_t ch, int count) {
    for (int i = 0; i < count; ++i) writeChar(ch);
}

void Console::beep() { teletypeChar(7); }

void Console::present() { terminal_.present(s_); }

}  // namespace korvelda
