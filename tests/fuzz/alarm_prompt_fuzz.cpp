// Set Alarm (time mode F3) typed with any keys: it never writes outside its row, and it
// leaves the alarm as it was or sets a time typed as hours and minutes.
#include "fuzz/fuzz_support.hpp"

using namespace korvelda;
using namespace korvelda::app;
using namespace korvelda::calendar;
using namespace korvelda::clock;

namespace {
constexpr std::int16_t kBefore = 1234;
// The alarm is taken as typed, an hour or minute beyond its range included (the watcher
// never finds such a minute): two digits and two digits give at most 99:99.
constexpr int kLargestTyped = 99 * 60 + 99;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testing::Harness h({1985, 1, 1, 9, 0, 0, 0});
    fuzzing::timeModeScreen(h);
    h.app.ps.alarmTable[0] = kBefore;
    const ConsoleState before = h.app.cs;
    const ProgramState state = h.app.ps;

    const fuzzing::PromptEnd end =
        fuzzing::drivePrompt(h, fuzzing::keysOf(data, size), [](App& app) { setAlarm(app); });
    FUZZ_CHECK(end.ended, "Esc ends the question");

    const std::int16_t alarm = h.app.ps.alarmTable[0];
    FUZZ_CHECK(alarm == kBefore || (alarm >= 0 && alarm <= kLargestTyped),
               "the alarm is a typed time or as it was");
    FUZZ_CHECK(end.last == key::Enter || alarm == kBefore, "only Enter sets the alarm");
    FUZZ_CHECK(std::memcmp(state.alarmTable + 1, h.app.ps.alarmTable + 1,
                           sizeof state.alarmTable - sizeof state.alarmTable[0]) == 0 &&
                   state.alarmCount == h.app.ps.alarmCount &&
                   state.chimeInterval == h.app.ps.chimeInterval,
               "nothing but the single alarm changes");
    fuzzing::checkQuestionEnded(before, h.app.cs);
    return 0;
}
