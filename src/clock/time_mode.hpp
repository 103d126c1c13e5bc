// Time mode: Reset Date, Reset Time, Set Alarm, Set Chime, Set Appointment Alarms.
#pragma once
#include "core/keys.hpp"

namespace korvelda {
struct App;
}  // namespace korvelda

namespace korvelda::clock {

void drawTimeLegend(App& app);
void timeModeKey(App& app, KeyCode key);

// The questions of the commands, each on row 8 (the clock stands still meanwhile).
void setAlarm(App& app);
void setChime(App& app);
// The questions about today's appointments, on the appointment table of the month on view.
void setAppointmentAlarms(App& app);

// The console dialogues that set the program clock's date or time, from row 12 of a
// cleared screen. Enter alone (or Esc) keeps the value; a wrong answer is asked again.
void runDateCommand(App& app);
void runTimeCommand(App& app);

// A typed date: month, day and year separated by '-', '/' or '.'; a two-digit year is
// 1980 to 2079. A typed time: h:mm or h:mm:ss, 24-hour. False when the text is no valid
// date or time.
bool parseDateAnswer(const char* text, int length, int& year, int& month, int& day);
bool parseTimeAnswer(const char* text, int length, int& hour, int& minute, int& second);

}  // namespace korvelda::clock
