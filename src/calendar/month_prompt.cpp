/*
 * Asks for a month on the prompt row and turns the typed characters into a month and year.
 * beginMonthAnswer opens a line editor in the caller's prompt; when that editor has ended,
 * endMonthAnswer takes its result and clears the row. The parsing in readMonthAnswer touches no
 * console.
 */
#include "calendar/month_prompt.hpp"

#include <array>

#include "core/app.hpp"

namespace korvelda::calendar {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

MonthOfYear readMonthAnswer(std::string_view answer, MonthOfYear onView) {
    const std::size_t length = answer.size();
    const std::size_t dash = answer.rfind('-');
    // Without a '-' rfind gives npos, which fails here too. A dash at 1 or 2 leaves one or two
    // characters for the month.
    if (dash != 1 && dash != 2) return onView;
    // The year takes the two places behind the '-'; both must have been typed as digits.
    if (dash + 2 >= length || !isDigit(answer[dash + 1]) || !isDigit(answer[dash + 2])) {
        return onView;
    }
    int month = 0;
    for (const char c : answer.substr(0, dash)) {
        if (!isDigit(c)) return onView;
        month = month * 10 + (c - '0');
    }
    if (month < 1 || month > 12) return onView;
    // "12-87" has its dash at 2: month 12, year 1900 + 80 + 7 = 1987.
    const int year = 1900 + (answer[dash + 1] - '0') * 10 + (answer[dash + 2] - '0');
    return {.year = year, .month = month};
}

static_assert(kMonthAnswerField.room <= std::tuple_size_v<decltype(LinePrompt::answer)>,
              "the month's answer is kept in the prompt");

void beginMonthAnswer(Console& con, std::optional<LinePrompt>& prompt) {
    con.setCursor(kPromptRow, kPromptColumn);
    con.clearToEndOfLine();
    con.write("Schedule for which month ? (MM-YY) ");
    prompt.emplace(LinePurpose::MonthAnswer, kMonthAnswerField);
    prompt->editor.start(con);  // room for six characters: it cannot end at once
}

std::optional<MonthOfYear> endMonthAnswer(Console& con, MonthOfYear onView, const LineResult& typed,
                                          const LineAnswer& answer) {
    std::optional<MonthOfYear> result;
    // Esc leaves the result empty, which keeps a cancelled prompt apart from an unreadable answer.
    if (typed.end != LineEnd::Esc) {
        const std::string_view text(reinterpret_cast<const char*>(answer.data()),
                                    static_cast<std::size_t>(typed.length));
        result = readMonthAnswer(text, onView);
    }
    con.hideCursor();
    con.setCursor(kPromptRow, kPromptColumn);
    con.clearToEndOfLine();
    return result;
}

}  // namespace korvelda::calendar
