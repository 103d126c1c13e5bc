// The reminder's planning: what rings at a minute of the clock, read from the month files.
// Pure of the clock and of the ringing itself: the loop that sleeps, reads the clock and
// runs the alarm command hands in the time and does what a step asks.
//
// An appointment rings `lead` minutes before its slot starts, with the message the
// organiser's appointment alarms give ("It is now 8:45:00 AM - 9:00 Dentist"). The month
// file of an appointment is read at the minute it would ring, never kept: an appointment
// typed, erased, imported or synced since rings or stays quiet as the file says then, and
// a file replaced, missing or unreadable meanwhile changes nothing else.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/date_arg.hpp"
#include "core/clock_source.hpp"
#include "core/month.hpp"

namespace korvelda::cli {

// A minute of local time, counted from 1970-01-01 00:00 (every day 1440 minutes).
using LocalMinute = std::int64_t;
LocalMinute localMinuteOf(const LocalTime& t);

// The slot (1..22) that starts at this minute of the day (8:00 is 480), or 0.
int slotStartingAt(int minuteOfDay);

// "It is now 8:45:00 AM - 9:00 Dentist": the clock at `at` (seconds 0) as the organiser
// shows it, the slot's label (slot 1..22), and the appointment's text without trailing
// blanks (0, 32 and 255), in UTF-8; " - 9:00" alone for one without text.
std::string reminderMessage(LocalMinute at, int slot, const Appointment& appointment);

// The minutes at which reminders are due, as the clock moves on.
class ReminderSchedule {
  public:
    // A clock that comes back later than this has skipped the minutes in between (a
    // suspend, the clock set forward): only the minutes this close to now still ring.
    static constexpr LocalMinute kLatestRing = 5;

    // The minutes that have come since the last call, oldest first, each only once: the
    // first call gives `now`; a later one the minutes after the last it gave up to `now`,
    // the last kLatestRing of them at most. A clock set back gives nothing until it reaches
    // the last minute given again, unless it went back by more than kLatestRing: then it
    // starts afresh at `now`.
    std::vector<LocalMinute> due(LocalMinute now);

  private:
    std::optional<LocalMinute> last_;
};

// What the loop does after a step.
struct ReminderStep {
    std::vector<std::string> messages;  // to ring, in slot order
    // About the month files, for standard error: each problem once, when it comes (and again
    // only after the file was read since).
    std::vector<std::string> problems;
};

class Reminder {
  public:
    Reminder(std::string dataDir, int leadMinutes) : dir_(std::move(dataDir)), lead_(leadMinutes) {}

    // The clock reads `now`: the appointments due since the last step. An appointment rings
    // once, even when the clock is set back over its minute (the end of summer time).
    ReminderStep step(const LocalTime& now);

  private:
    void ringAt(LocalMinute minute, ReminderStep& step);

    std::string dir_;
    int lead_;
    ReminderSchedule schedule_;
    std::set<LocalMinute> rung_;               // the starts of the appointments rung lately
    std::map<MonthOfYear, std::string> said_;  // the problem last said of a month's file
};

}  // namespace korvelda::cli
