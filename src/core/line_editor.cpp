/*
 * Edits one line of input a key at a time, keeping the stored bytes, the count length_ and the
 * characters on screen in step. The caller runs start first, which places the cursor and may
 * already end a line with no room, then passes key presses to key until a LineResult comes back.
 * The LineField decides which keys count as characters, how erasing looks, what other keys do and
 * what a full line means.
 */
#include "core/line_editor.hpp"

#include <algorithm>

#include "core/prompts.hpp"

namespace korvelda {

namespace {

bool isCharacter(LineKeys keys, KeyCode k, int length) {
    switch (keys) {
        case LineKeys::Any:
            return true;
        case LineKeys::Printable:
            return k >= 32 && k <= 126;
        case LineKeys::Digits:
            return k >= '0' && k <= '9';
        case LineKeys::MonthAnswer:
            return k == '-' || (k >= '0' && k <= '9');
        case LineKeys::ChimeLetters:
            return k == 'h' || k == 'H' || k == 'o' || k == 'O';
        case LineKeys::PcText:
            // An empty line takes whatever key gets this far, so F1 (210) is stored as a first
            // character but refused as a second.
            return (k >= 32 && k <= 128) || length == 0;
    }
    return false;
}

// Changes the stored byte only: 'a' (97) is kept as 'A' (65), while key shows the glyph as typed.
std::uint8_t storedFor(LineStore store, KeyCode k) {
    if (store == LineStore::Capital && k >= 'a' && k <= 'z') {
        return static_cast<std::uint8_t>(k - 'a' + 'A');
    }
    return k;
}

// The field's erase rule on a line of length characters; gives the new length.
int eraseLast(Console& con, const LineField& field, int length) {
    switch (field.erase) {
        case LineErase::RowEight:
            // Backspace is passed whichever key led here, as Left and refused keys can erase too.
            return promptBackspace(con, key::Backspace, length, field.column) ==
                           PromptErase::ErasedLast
                       ? length - 1
                       : length;
        case LineErase::InPlace:
        case LineErase::InPlaceBlankingFirst:
            if (length > 0) {
                --length;
                con.hideCursor();
                // With column 10 and length going from 3 to 2, cell 12 is blanked and the cursor
                // returns to it.
                con.setCursor(field.row, field.column + length);
                con.writeChar(' ');
                con.setCursor(field.row, field.column + length);
                con.showCursor();
            } else if (field.erase == LineErase::InPlaceBlankingFirst) {
                con.setCursor(field.row, field.column);
                con.writeChar(' ');
                con.setCursor(field.row, field.column);
            }
            return length;
        case LineErase::Teletype:
            if (length > 0) {
                --length;
                con.write("\b \b");
            }
            return length;
    }
    return length;
}

// A key that is no character of the field; gives the new length.
int otherKey(Console& con, const LineField& field, int length) {
    switch (field.other) {
        case LineOther::Beep:
            con.beep();
            break;
        case LineOther::BeepInPlace:
            con.hideCursor();
            con.beep();
            con.setCursor(field.row, field.column + length);
            con.showCursor();
            break;
        case LineOther::TakesBack:
            return eraseLast(con, field, length);
        // Unlike TakesBack, an empty line never reaches the erase rule, which could still touch
        // the screen there.
        case LineOther::TakesBackUnlessEmpty:
            if (length > 0) return eraseLast(con, field, length);
            break;
    }
    return length;
}

}  // namespace

// The smaller limit wins, so a room of 10 over 8 bytes stops at 8 and key cannot write past the
// buffer.
LineEditor::LineEditor(const LineField& field, std::span<std::uint8_t> text)
    : field_(field), text_(text), room_(std::min(field.room, static_cast<int>(text.size()))) {}

std::optional<LineResult> LineEditor::endedWhenFull() const {
    if (length_ == room_ && field_.full == LineFull::Ends)
        return LineResult{LineEnd::Full, length_};
    return std::nullopt;
}

std::optional<LineResult> LineEditor::start(Console& con) {
    con.setCursor(field_.row, field_.column);
    con.showCursor();
    return endedWhenFull();
}

std::optional<LineResult> LineEditor::key(Console& con, KeyCode k) {
    // Editing keys come before isCharacter, because LineKeys::Any would store them as text.
    if (k == key::Backspace || k == key::Left) {
        length_ = eraseLast(con, field_, length_);
        return endedWhenFull();
    }
    if (k == key::Enter) {
        if (length_ >= field_.enterMinimum) return LineResult{LineEnd::Enter, length_};
        return endedWhenFull();
    }
    if (k == key::Esc && field_.escCancels) return LineResult{LineEnd::Esc, length_};
    // The key that arrives on the full line is dropped, neither stored nor shown; erasing and
    // Enter were handled above and still work.
    if (length_ == room_ && field_.full == LineFull::NextKeyEnds) {
        return LineResult{LineEnd::Full, length_};
    }
    if (!isCharacter(field_.keys, k, length_)) {
        length_ = otherKey(con, field_, length_);
        return endedWhenFull();
    }
    if (length_ == room_) {
        con.beep();  // LineFull::RefusesWithBeep
        return endedWhenFull();
    }
    text_[static_cast<std::size_t>(length_++)] = storedFor(field_.store, k);
    con.putGlyph(k);
    return endedWhenFull();
}

}  // namespace korvelda
