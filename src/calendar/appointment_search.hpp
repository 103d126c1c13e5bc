// The search of calendar mode: a text found in the month's appointments, hit by hit.
#pragma once
#include <optional>

#include "core/calendar_view.hpp"
#include "core/keys.hpp"
#include "core/line_editor.hpp"
#include "core/month.hpp"

namespace korvelda {
class Console;
struct LinePrompt;
}  // namespace korvelda

namespace korvelda::calendar {

// The search text after "Search for: ": 32 characters of any keys, stored as capitals and
// shown as typed; a 33rd beeps. Enter searches (an empty text too), Esc cancels.
constexpr LineField kSearchField{.row = kPromptRow,
                                 .column = 37,
                                 .room = kSlotTextLength,
                                 .keys = LineKeys::Any,
                                 .store = LineStore::Capital,
                                 .erase = LineErase::RowEight,
                                 .other = LineOther::Beep,  // every key is a character
                                 .full = LineFull::RefusesWithBeep,
                                 .enterMinimum = 0,
                                 .escCancels = true};

// F5 in calendar mode: asks "Search for: " on row 8, then shows every place of the month's
// appointments that holds the text (a to z matched without regard to case), blinking, asking
// whether to go on. Afterwards the day selected before is on view again with the bar on slot
// 1. The main loop feeds it: finishSearchText takes the text typed, continueSearchKey the
// answers, and each says whether the question to go on is open.
enum class SearchStep : std::uint8_t {
    Asking,  // a hit is shown and "Continue search ? (Y/N)" waits for its answer
    Ended,   // the search is over (calendar.search is empty)
};
void beginSearch(Console& con, CalendarState& calendar, std::optional<LinePrompt>& prompt);
SearchStep finishSearchText(Console& con, CalendarState& calendar, const LineResult& typed);
SearchStep continueSearchKey(Console& con, CalendarState& calendar, KeyCode key);

}  // namespace korvelda::calendar
