// The alarms, the chime and today's date following the clock: the idle work of the key wait.
#pragma once
#include <vector>

#include "core/alarm_notifier.hpp"
#include "core/clock_source.hpp"
#include "core/clock_state.hpp"
#include "core/prompts.hpp"

namespace korvelda::clock {

// The steps of one idle poll, each on the one reading `now` of the clock, in this order
// (the main loop's idle work runs them):
//
// Today's date follows the clock: at the first poll on a new date, or the first poll of
// minute 0 (a start just after midnight: the date read at start-up stands), today becomes the
// clock's date (past the calendar's last day it stands still) and every alarm is gone. True
// when it did; the TODAY box and the selected day are then to be shown again.
bool followToday(ClockState& clock, const LocalTime& now);
// When today did not change: the alarms due in this minute sound (the alarm set for a time,
// then the appointments' in the order of their slots), and each is gone. Each is announced
// on row 8, its beeps paced by the clock, and the notifier (if any) told.
void soundDueAlarms(ClockState& clock, RowEight& row, ProgramClock& pace, AlarmNotifier* notifier,
                    const LocalTime& now);
// The chime, once in each of its minutes.
void soundChime(ClockState& clock, RowEight& row, ProgramClock& pace, AlarmNotifier* notifier,
                const LocalTime& now);

// An alarm before an appointment that sounds: the appointment's slot (0 for 8:00) and the
// alarm with the text it was set for.
struct DueAppointment {
    int slot = 0;
    AppointmentAlarm alarm{};
    bool operator==(const DueAppointment&) const = default;
};
// An alarm that sounds: the alarm set for a time (no appointment), or one before an
// appointment.
struct DueAlarm {
    std::optional<DueAppointment> appointment;
    bool operator==(const DueAlarm&) const = default;
};
// The alarms due at minute (of the day), in the order they sound, each taken out of clock.
std::vector<DueAlarm> takeDueAlarms(ClockState& clock, int minute);
// Whether the chime sounds at now: in a minute of its interval, once. clock keeps whether it
// has sounded in this minute.
bool takeChime(ClockState& clock, const LocalTime& now);

}  // namespace korvelda::clock
