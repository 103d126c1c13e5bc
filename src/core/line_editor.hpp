// The one line editor of every typed field: the appointment and the note, the questions of
// row 8 (search text, month, alarm time, lead time, chime) and the console lines of Reset
// Date and Reset Time. A LineField says where the line stands and how it takes its keys; a
// LineEditor is fed one key at a time (by the main loop, through the LinePrompt its prompt
// opens) and hands back how the line ended and how many characters it holds. What the
// answer means is the prompt's business.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/keys.hpp"
#include "core/prompts.hpp"

namespace korvelda {

// The keys that are characters of the line.
enum class LineKeys : std::uint8_t {
    Any,           // every key that neither erases nor ends the line
    Printable,     // 32 to 126
    Digits,        // 0 to 9
    MonthAnswer,   // 0 to 9 and '-'
    ChimeLetters,  // h and o, small or capital
    PcText,        // 32 to 128, and any key at the first place
};

// What is stored for a character key (the glyph shown is always the key's own).
enum class LineStore : std::uint8_t {
    Key,      // the key
    Capital,  // a to z as A to Z, any other key as it is
};

// Backspace and Left. No rule touches a stored byte: the line is one character shorter.
enum class LineErase : std::uint8_t {
    // promptBackspace (a field on row 8): the last cell blanked; at an empty line the first
    RowEight,
    InPlace,               // the last cell blanked; nothing at an empty line
    InPlaceBlankingFirst,  // as InPlace, and the first cell blanked at an empty line
    Teletype,              // "\b \b" as console output; nothing at an empty line
};

// A key that is no character, erases nothing and ends nothing.
enum class LineOther : std::uint8_t {
    Beep,
    BeepInPlace,           // the beep with the cursor hidden, then the cursor back on its place
    TakesBack,             // erases as Backspace does, at an empty line too
    TakesBackUnlessEmpty,  // erases as Backspace does; nothing at an empty line
};

// A line that holds its room of characters.
enum class LineFull : std::uint8_t {
    Ends,             // ends at once
    RefusesWithBeep,  // a further character key beeps; every other key works as before
    NextKeyEnds,      // the next key that neither erases nor cancels ends it, itself unused
};

struct LineField {
    int row = kPromptRow, column = 0;  // the first character's cell
    int room = 0;                      // the characters the line holds
    LineKeys keys = LineKeys::Any;
    LineStore store = LineStore::Key;
    LineErase erase = LineErase::RowEight;
    LineOther other = LineOther::Beep;
    LineFull full = LineFull::RefusesWithBeep;
    int enterMinimum = 0;    // an Enter with fewer characters typed is ignored
    bool escCancels = true;  // otherwise Esc is a key as any other
};

enum class LineEnd : std::uint8_t {
    Enter,
    Esc,   // cancelled
    Full,  // by LineFull::Ends or LineFull::NextKeyEnds
};

// The answer of a field typed into its prompt (LinePrompt) rather than in place: room for the
// longest such field.
using LineAnswer = std::array<std::uint8_t, 10>;

struct LineResult {
    LineEnd end = LineEnd::Enter;
    int length = 0;  // the characters in text[0 .. length)
};

// The line of one field, fed one key at a time: start puts the cursor on the field's first
// cell and shows it, then each key is taken into text (which holds at least field.room
// bytes): a character key is stored at the end of the line and shown as its glyph at the
// cursor. Each answers with how the line ended, or nothing while it goes on.
class LineEditor {
  public:
    LineEditor(const LineField& field, std::span<std::uint8_t> text);
    std::optional<LineResult> start(Console& con);
    std::optional<LineResult> key(Console& con, KeyCode k);

  private:
    // A field that ends when full, and is.
    std::optional<LineResult> endedWhenFull() const;

    LineField field_;
    std::span<std::uint8_t> text_;
    int room_;
    int length_ = 0;
};

}  // namespace korvelda
