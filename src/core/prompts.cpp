/*
 * Writes the legend rows and keeps row 8, where typed answers and messages share the same cells. A
 * message's text and its kind in RowEight change together: showing one clears the row first, and
 * clearing the row forgets the kind. The main loop can therefore trust the kind to tell what its
 * next key answers.
 */
#include "core/prompts.hpp"

namespace korvelda {

void showLegend(Console& con, std::string_view upper, std::string_view lower) {
    con.scrollWindowUp(0, kLegendTopRow, 0, kLegendBottomRow, ConsoleState::kColumns - 1);
    con.write(kLegendTopRow, 1, upper);
    con.write(kLegendBottomRow, 1, lower);
}

void showMainMenuLegend(Console& con) {
    showLegend(con, "<F1> Calendar     <F3> Time               <F5> Calculator",
               "<F2> Note Pad     <F4> Print Calendar     <F10> Quit");
}

PromptErase promptBackspace(Console& con, KeyCode key, int count, int startColumn) {
    if (key != key::Backspace && key != key::Left) return PromptErase::NotErasing;
    if (count > 0) {
        // With startColumn 30 and count 3 the last character is at column 32: it is blanked and
        // the cursor put back there. The count is the caller's to lower on ErasedLast.
        con.setCursor(kPromptRow, startColumn + count - 1);
        con.writeChar(' ');
        con.hideCursor();
        con.setCursor(kPromptRow, startColumn + count - 1);
        con.showCursor();
        return PromptErase::ErasedLast;
    }
    if (count == 0) {
        con.setCursor(kPromptRow, startColumn);
        con.writeChar(' ');
        con.hideCursor();
        con.setCursor(kPromptRow, startColumn);
        con.showCursor();
        return PromptErase::EmptyAnswer;
    }
    return PromptErase::NotErasing;
}

void clearRowEight(RowEight& row) {
    row.con.setCursor(kPromptRow, kPromptColumn);
    row.con.clearToEndOfLine();
    // A refused quit's message is gone with the row (an alarm's announcement clears it): a
    // later F10 is no answer to it and tries the save again.
    row.message = RowEightMessage::None;
}

void showRowEightMessage(RowEight& row, const std::string& message, RowEightMessage kind) {
    Console& con = row.con;
    clearRowEight(row);
    con.setCursor(kPromptRow, kPromptColumn);
    const std::size_t room = ConsoleState::kColumns - kPromptColumn - 1;
    for (std::size_t i = 0; i < message.size() && i < room; ++i) {
        con.writeChar(static_cast<std::uint8_t>(message[i]));
    }
    con.beep();
    // Set last, because clearRowEight above has just reset it to None.
    row.message = kind;
}

RowEightMessage dismissRowEightMessage(RowEight& row) {
    // Copied before the clearing, which would leave only None to return.
    const RowEightMessage stood = row.message;
    if (stood != RowEightMessage::None) clearRowEight(row);
    return stood;
}

}  // namespace korvelda
