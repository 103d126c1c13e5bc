// The small routines every tool shares: the legend rows, and the typed answers and messages
// of row 8.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/console.hpp"
#include "core/keys.hpp"

namespace korvelda {

// The row of the questions and messages of every tool on the main screen, and the column
// they start at.
constexpr int kPromptRow = 8;
constexpr int kPromptColumn = 25;
// The rows of a mode's legend.
constexpr int kLegendTopRow = 23;
constexpr int kLegendBottomRow = 24;

// A message on row 8 from column 25 that lasts until the main loop's next key.
enum class RowEightMessage : std::uint8_t {
    None,
    Notice,       // a refused month change or date reset; a data directory that cannot be written
    RefusedQuit,  // a failed save's at quit: an F10 as the next key tries the saves once more
};

// Row 8 of the main screen: the console it is written on and the message that stands there
// until the main loop's next key. The message is kept by showRowEightMessage, clearRowEight
// and dismissRowEightMessage alone.
struct RowEight {
    explicit RowEight(Console& console) : con(console) {}
    Console& con;
    RowEightMessage message = RowEightMessage::None;
};

// A mode's legend: rows 23 and 24 blanked, then each line written from column 1.
void showLegend(Console& con, std::string_view upper, std::string_view lower);
void showMainMenuLegend(Console& con);
// What promptBackspace did with a key.
enum class PromptErase {
    NotErasing,   // not Backspace or Left: nothing done
    ErasedLast,   // the last of the typed characters blanked: the answer is one shorter
    EmptyAnswer,  // nothing typed: the first cell blanked again
};
// Backspace and Left of a typed answer of count characters on row 8 from startColumn; the
// cursor ends on the cell blanked.
PromptErase promptBackspace(Console& con, KeyCode key, int count, int startColumn);
// message on row 8 from column 25 (the rest of the row cleared first), with a beep. It
// stands, as kind says, until the main loop's next key or until row 8 is cleared.
void showRowEightMessage(RowEight& row, const std::string& message,
                         RowEightMessage kind = RowEightMessage::Notice);
// Row 8 from column 25 blank again; a message that stood there is gone (a refused quit's
// too: a later F10 is no answer to it).
void clearRowEight(RowEight& row);
// The main loop's next key has come: a message that stands on row 8 is cleared away. What
// stood, None when nothing did (row 8 is then left as it is).
RowEightMessage dismissRowEightMessage(RowEight& row);

}  // namespace korvelda
