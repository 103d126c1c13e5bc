// Set Appointment Alarms (time mode F5) answered with any keys, on a day whose appointments
// the first three bytes choose: every alarm stored lies before one of the day's
// appointments, in slot order, at most 99 minutes before it; nothing else changes, and no
// appointment is left blinking.
#include "fuzz/fuzz_support.hpp"

using namespace korvelda;
using namespace korvelda::app;
using namespace korvelda::calendar;
using namespace korvelda::clock;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testing::Harness h({1985, 3, 14, 7, 30, 0, 0});
    fuzzing::timeModeScreen(h);
    CalendarView& view = h.app.calendar.view;

    // Today's appointments: slot s is in use when bit s - 1 of the first three bytes is set.
    std::uint32_t used = 0;
    for (std::size_t i = 0; i < 3 && i < size; ++i) used |= std::uint32_t{data[i]} << (8 * i);
    const std::size_t skip = size < 3 ? size : 3;
    for (int s = 1; s <= kSlotsPerDay; ++s) {
        if (!(used >> (s - 1) & 1)) continue;
        const int today = h.app.clockState.today.day;
        testing::putAppointment(h.app, today, s,
                                std::string(kSlotTextLength, static_cast<char>('a' + s)));
    }
    view.scheduleStale = 1;
    showSelectedDay(h.app.con, h.app.calendar.view, h.app.calendar.loaded.month);
    ClockState& clock = h.app.clockState;
    clock.alarm = 1234;
    // Alarms of an earlier answer, each of them forgotten by this one.
    for (std::size_t i = 0; i < clock.appointmentAlarms.size(); ++i) {
        clock.appointmentAlarms[i] = AppointmentAlarm{.minute = 4321};
    }
    const ConsoleState before = h.app.cs;

    const fuzzing::PromptEnd end =
        fuzzing::drivePrompt(h, fuzzing::keysOf(data + skip, size - skip), [](App& app) {
            timeModeKey(app, key::F5);  // Set Appointment Alarms
            testing::answerOpenQuestions(app);
        });
    FUZZ_CHECK(end.ended, "Esc ends the questions");

    FUZZ_CHECK(clock.alarm == 1234, "the single alarm stays");
    for (int s = 0; s < kSlotsPerDay; ++s) {
        const std::optional<AppointmentAlarm>& a = clock.appointmentAlarms[std::size_t(s)];
        if (!a) continue;
        FUZZ_CHECK(used >> s & 1, "an alarm only before an appointment");
        const int lead = 480 + 30 * s - a->minute;
        FUZZ_CHECK(lead >= 0 && lead <= 99, "each alarm lies up to 99 minutes before it");
    }
    fuzzing::checkQuestionEnded(before, h.app.cs);
    return 0;
}
