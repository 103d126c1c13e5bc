#include "calendar/month_prompt.hpp"

#include <array>

#include "core/app.hpp"

namespace korvelda::calendar {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

MonthChoice readMonthAnswer(const char* answer, int length, MonthChoice onView) {
    int dash = -1;
    for (int i = 0; i < length; ++i) {
        if (answer[i] == '-') dash = i;
    }
    if (dash != 1 && dash != 2) return onView;
    // The year takes the two places behind the '-'; both must have been typed as digits.
    if (dash + 2 >= length || !isDigit(answer[dash + 1]) || !isDigit(answer[dash + 2])) {
        return onView;
    }
    int month = 0;
    for (int i = 0; i < dash; ++i) {
        if (!isDigit(answer[i])) return onView;
        month = month * 10 + (answer[i] - '0');
    }
    if (month < 1 || month > 12) return onView;
    const int year = 1900 + (answer[dash + 1] - '0') * 10 + (answer[dash + 2] - '0');
    return {month, year};
}

static_assert(kMonthAnswerField.room <= std::tuple_size_v<decltype(LinePrompt::answer)>,
              "the month's answer is kept in the prompt");

void beginMonthAnswer(App& app) {
    Console& con = app.con;
    con.setCursor(kPromptRow, kPromptColumn);
    con.clearToEndOfLine();
    con.write("Schedule for which month ? (MM-YY) ");
    app.linePrompt.emplace(LinePurpose::MonthAnswer, kMonthAnswerField);
    app.linePrompt->editor.start(app.con);  // room for six characters: it cannot end at once
}

std::optional<MonthChoice> endMonthAnswer(Console& con, MonthChoice onView, const LineResult& typed,
                                          const LineAnswer& answer) {
    std::optional<MonthChoice> result;
    if (typed.end != LineEnd::Esc) {
        result =
            readMonthAnswer(reinterpret_cast<const char*>(answer.data()), typed.length, onView);
    }
    con.hideCursor();
    con.setCursor(kPromptRow, kPromptColumn);
    con.clearToEndOfLine();
    return result;
}

}  // namespace korvelda::calendar
