// The month prompt of calendar mode: "Schedule for which month ? (MM-YY)" on row 8.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/dates.hpp"
#include "core/line_editor.hpp"

namespace korvelda {
class Console;
struct LinePrompt;
}  // namespace korvelda

namespace korvelda::calendar {

// The answer at column 61: digits and '-', the sixth ends it, Enter below four characters is
// ignored, Esc cancels. Any other key takes the last character back, as Backspace does, and
// is ignored at an empty answer.
constexpr LineField kMonthAnswerField{.row = kPromptRow,
                                      .column = 61,
                                      .room = 6,
                                      .keys = LineKeys::MonthAnswer,
                                      .store = LineStore::Key,
                                      .erase = LineErase::RowEight,
                                      .other = LineOther::TakesBackUnlessEmpty,
                                      .full = LineFull::Ends,
                                      .enterMinimum = 4,
                                      .escCancels = true};

// F4 in calendar mode: the question asked on row 8 and its answer opened (the main loop feeds
// it, and calendar mode's finishMonthAnswer takes what it names).
void beginMonthAnswer(Console& con, std::optional<LinePrompt>& prompt);
// When the answer ends: an answer of the form M-YY or MM-YY (the last '-' decides) names its
// month and year 19YY; one that fits neither form, names no month 1..12 or has a non-digit in
// a number place gives the month on view. Esc gives nothing (cancelled). Row 8 is clear again
// and the cursor hidden.
std::optional<MonthOfYear> endMonthAnswer(Console& con, MonthOfYear onView, const LineResult& typed,
                                          const LineAnswer& answer);

// The month an answer names, or onView when it names none.
MonthOfYear readMonthAnswer(std::string_view answer, MonthOfYear onView);

}  // namespace korvelda::calendar
