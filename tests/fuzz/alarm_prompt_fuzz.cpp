// Set Alarm (time mode F3) typed with any keys: it never writes outside its row, and it
// leaves the alarm as it was or sets a time typed as hours and minutes.
#include "fuzz/fuzz_support.hpp"

using namespace korvelda;
using namespace korvelda::app;
using namespace korvelda::calendar;
using namespace korvelda::clock;

namespace {
constexpr int kBefore = 1234;
// The alarm is taken as typed, an hour or minute beyond its range included (the watcher
// never finds such a minute): two digits and two digits give at most 99:99.
constexpr int kLargestTyped = 99 * 60 + 99;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testing::Harness h({1985, 1, 1, 9, 0, 0, 0});
    fuzzing::timeModeScreen(h);
    h.app.clockState.alarm = kBefore;
    const ConsoleState before = h.app.cs;
    const ClockState state = h.app.clockState;

    const fuzzing::PromptEnd end =
        fuzzing::drivePrompt(h, fuzzing::keysOf(data, size), [](App& app) {
            beginAlarm(app.clockState, app.rowEight, app.linePrompt);
            testing::answerOpenQuestions(app);
        });
    FUZZ_CHECK(end.ended, "Esc ends the question");

    const std::optional<int> alarm = h.app.clockState.alarm;
    FUZZ_CHECK(alarm && (*alarm == kBefore || (*alarm >= 0 && *alarm <= kLargestTyped)),
               "the alarm is a typed time or as it was");
    FUZZ_CHECK(end.last == key::Enter || alarm == kBefore, "only Enter sets the alarm");
    ClockState others = h.app.clockState;
    others.alarm = state.alarm;
    FUZZ_CHECK(others == state, "nothing but the single alarm changes");
    fuzzing::checkQuestionEnded(before, h.app.cs);
    return 0;
}
