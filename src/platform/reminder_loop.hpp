// --remind: the reminder's loop. It sleeps until the next minute of the system clock (one
// wakeup a minute; earlier only for a signal or an alarm command that ended), asks the
// planner (cli/reminder.hpp) what is due, and rings it: through the alarm command, as the
// organiser runs it, or as a line on standard output. SIGTERM, SIGINT and SIGHUP end it at
// once.
#pragma once
#include <string>

namespace korvelda::platform {

// Runs until an ending signal (status 0). Status 1 when another reminder holds the data
// directory, it cannot be locked, or standard output went away (a pipe whose reader ended)
// while the messages go there. `alarmCommand` empty: the messages go to standard output.
int runReminder(const std::string& dataDir, int leadMinutes, const std::string& alarmCommand);

}  // namespace korvelda::platform
