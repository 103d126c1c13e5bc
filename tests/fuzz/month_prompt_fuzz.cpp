// The month prompt of calendar mode (F4) typed with any keys: it names a month 1 to 12 of
// the years 1900 to 1999 or gives the month on view, Esc cancels it, and the question
// leaves its row as it found it.
#include "calendar/month_prompt.hpp"
#include "fuzz/fuzz_support.hpp"

using namespace korvelda;
using namespace korvelda::app;
using namespace korvelda::calendar;
using namespace korvelda::clock;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testing::Harness h({2026, 7, 15, 9, 0, 0, 0});
    testing::startedLikeTheProgram(h, {key::F1});  // the main screen in calendar mode
    const ConsoleState before = h.app.cs;
    const MonthChoice onView{h.app.view.selected.month, h.app.view.selected.year};

    std::optional<MonthChoice> answer;
    const fuzzing::PromptEnd end = fuzzing::drivePrompt(
        h, fuzzing::keysOf(data, size), [&answer](App& app) { answer = askScheduleMonth(app); });
    FUZZ_CHECK(end.ended, "Esc ends the question");

    const MonthChoice choice = answer.value_or(onView);
    const bool same = choice.month == onView.month && choice.year == onView.year;
    FUZZ_CHECK(same || (choice.month >= 1 && choice.month <= 12 && choice.year >= 1900 &&
                        choice.year <= 1999),
               "the answer names a month of 1900 to 1999, or the month on view");
    const bool cancelled = !answer.has_value();
    FUZZ_CHECK(cancelled == (end.last == key::Esc), "Esc, and only Esc, cancels");
    FUZZ_CHECK(
        std::count(h.app.view.markedForPrint.begin(), h.app.view.markedForPrint.end(), true) == 0,
        "the prompt leaves the print count alone");
    FUZZ_CHECK(h.app.view.selected.month == onView.month && h.app.view.selected.year == onView.year,
               "the prompt itself moves no month");
    fuzzing::checkQuestionEnded(before, h.app.cs);
    return 0;
}
