// The alarms, the chime and today's date following the clock: the idle work of the key wait.
#pragma once

namespace korvelda {
struct App;
}  // namespace korvelda

namespace korvelda::clock {

// One idle poll: today's date follows the clock, then the alarms due in this minute sound
// (the alarm set for a time, then the appointments' in the order of their slots), then the
// chime.
void watchAlarms(App& app);
// Today's date becomes the clock's date; every alarm is gone; the date lines are
// redrawn. The selected date and the appointments stay as they are.
void rollOverMidnight(App& app);

}  // namespace korvelda::clock
