// Set Appointment Alarms (time mode F5) answered with any keys, on a day whose appointments
// the first three bytes choose: every alarm stored lies before one of the day's
// appointments, in slot order, at most 99 minutes before it; nothing else changes, and no
// appointment is left blinking.
#include "fuzz/fuzz_support.hpp"

using namespace korvelda;
using namespace korvelda::app;
using namespace korvelda::calendar;
using namespace korvelda::clock;

namespace {
constexpr std::int16_t kUntouched = 4321;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testing::Harness h({1985, 3, 14, 7, 30, 0, 0});
    fuzzing::timeModeScreen(h);
    ProgramState& ps = h.app.ps;

    // Today's appointments: slot s is in use when bit s - 1 of the first three bytes is set.
    std::uint32_t used = 0;
    for (std::size_t i = 0; i < 3 && i < size; ++i) used |= std::uint32_t{data[i]} << (8 * i);
    const std::size_t skip = size < 3 ? size : 3;
    for (int s = 1; s <= kSlotsPerDay; ++s) {
        if (!(used >> (s - 1) & 1)) continue;
        testing::putAppointment(h.app, ps.todayDay, s,
                                std::string(kSlotTextLength, static_cast<char>('a' + s)));
        ps.dayHasAppointments[ps.todayDay] = 1;
    }
    ps.scheduleStale = 1;
    showSelectedDateHeading(h.app);
    ps.alarmTable[0] = 1234;
    for (int i = 1; i <= kSlotsPerDay; ++i) ps.alarmTable[i] = kUntouched;
    ps.alarmCount = 5;
    const ConsoleState before = h.app.cs;

    const fuzzing::PromptEnd end = fuzzing::drivePrompt(
        h, fuzzing::keysOf(data + skip, size - skip), [](App& app) { setAppointmentAlarms(app); });
    FUZZ_CHECK(end.ended, "Esc ends the questions");

    FUZZ_CHECK(ps.alarmCount >= 0 && ps.alarmCount <= __builtin_popcount(used & 0x3FFFFF),
               "at most one alarm for each appointment");
    FUZZ_CHECK(ps.alarmTable[0] == 1234, "the single alarm stays");
    int slot = 0;  // the slot of the last alarm checked
    for (int i = 1; i <= ps.alarmCount; ++i) {
        int s = slot + 1;
        // The first appointment after the last one whose lead time fits this alarm.
        while (s <= 22 && !((used >> (s - 1) & 1) && 480 + 30 * (s - 1) - ps.alarmTable[i] >= 0 &&
                            480 + 30 * (s - 1) - ps.alarmTable[i] <= 99)) {
            ++s;
        }
        FUZZ_CHECK(s <= 22, "each alarm lies up to 99 minutes before a later appointment");
        slot = s;
    }
    for (int i = ps.alarmCount + 1; i <= 22; ++i) {
        FUZZ_CHECK(ps.alarmTable[i] == kUntouched, "entries past the count are not written");
    }
    fuzzing::checkQuestionEnded(before, h.app.cs);
    return 0;
}
