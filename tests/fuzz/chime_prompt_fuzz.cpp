// Set Chime (time mode F4) typed with any keys: the interval stays off or becomes 30 or 60,
// only by Enter, and the question leaves its row as it found it.
#include "fuzz/fuzz_support.hpp"

using namespace korvelda;
using namespace korvelda::app;
using namespace korvelda::calendar;
using namespace korvelda::clock;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testing::Harness h({1985, 1, 1, 9, 0, 0, 0});
    fuzzing::timeModeScreen(h);
    const ConsoleState before = h.app.cs;
    const ClockState state = h.app.clockState;

    const fuzzing::PromptEnd end =
        fuzzing::drivePrompt(h, fuzzing::keysOf(data, size), [](App& app) {
            beginChime(app.clockState, app.rowEight, app.linePrompt);
            testing::answerOpenQuestions(app);
        });
    FUZZ_CHECK(end.ended, "Esc ends the question");

    const std::optional<ChimeInterval> interval = h.app.clockState.chime;
    FUZZ_CHECK(end.last == key::Enter || !interval, "only Enter sets the chime");
    ClockState alarms = h.app.clockState;
    alarms.chime = state.chime;
    FUZZ_CHECK(alarms == state, "the alarms stay");
    fuzzing::checkQuestionEnded(before, h.app.cs);
    return 0;
}
