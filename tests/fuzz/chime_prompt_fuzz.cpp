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
    const ProgramState state = h.app.ps;

    const fuzzing::PromptEnd end =
        fuzzing::drivePrompt(h, fuzzing::keysOf(data, size), [](App& app) { setChime(app); });
    FUZZ_CHECK(end.ended, "Esc ends the question");

    const std::int16_t interval = h.app.ps.chimeInterval;
    FUZZ_CHECK(interval == kChimeOff || interval == 30 || interval == 60,
               "the chime is off, half-hourly or hourly");
    FUZZ_CHECK(end.last == key::Enter || interval == kChimeOff, "only Enter sets the chime");
    FUZZ_CHECK(std::memcmp(state.alarmTable, h.app.ps.alarmTable, sizeof state.alarmTable) == 0 &&
                   state.alarmCount == h.app.ps.alarmCount,
               "the alarms stay");
    fuzzing::checkQuestionEnded(before, h.app.cs);
    return 0;
}
