// The alarms, the chime and today's date following the clock: the idle work of the key wait.
#pragma once
#include "core/clock_source.hpp"
#include "core/clock_state.hpp"

namespace korvelda {
struct App;
}  // namespace korvelda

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
// then the appointments' in the order of their slots), and each is gone.
void soundDueAlarms(App& app, const LocalTime& now);
// The chime, once in each of its minutes.
void soundChime(App& app, const LocalTime& now);

}  // namespace korvelda::clock
