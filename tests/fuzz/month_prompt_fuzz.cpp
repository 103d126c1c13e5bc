// The month prompt of calendar mode (F4) typed with any keys: it brings a month 1 to 12 of
// the years 1900 to 1999 or the month on view on view; Esc cancels it, and then the question
// leaves the screen as it found it.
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
    const MonthOfYear onView{.year = h.app.calendar.view.selected.year,
                             .month = h.app.calendar.view.selected.month};

    const fuzzing::PromptEnd end =
        fuzzing::drivePrompt(h, fuzzing::keysOf(data, size), [](App& app) {
            beginMonthAnswer(app.con, app.linePrompt);
            testing::answerOpenQuestions(app);
        });
    FUZZ_CHECK(end.ended, "Esc ends the question");

    // The answer's month is on view.
    const MonthOfYear choice{.year = h.app.calendar.view.selected.year,
                             .month = h.app.calendar.view.selected.month};
    const bool same = choice.month == onView.month && choice.year == onView.year;
    FUZZ_CHECK(same || (choice.month >= 1 && choice.month <= 12 && choice.year >= 1900 &&
                        choice.year <= 1999),
               "the answer names a month of 1900 to 1999, or the month on view");
    FUZZ_CHECK(std::count(h.app.calendar.view.markedForPrint.begin(),
                          h.app.calendar.view.markedForPrint.end(), true) == 0,
               "the prompt leaves the print count alone");
    if (end.last == key::Esc) {
        // Cancelled: nothing moved, and the question leaves its row as it found it.
        FUZZ_CHECK(same, "Esc keeps the month on view");
        fuzzing::checkQuestionEnded(before, h.app.cs);
    } else {
        FUZZ_CHECK(fuzzing::rowEightClear(h.app.cs), "row 8 is clear from column 25");
        FUZZ_CHECK(!h.app.cs.cursorVisible, "the cursor is hidden");
    }
    return 0;
}
