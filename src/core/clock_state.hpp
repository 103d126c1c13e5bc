// What the clock keeps from one second to the next: today's date, the alarm set for a time,
// the alarms before the appointments of the day, and the chime.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "core/dates.hpp"
#include "core/month.hpp"

namespace korvelda {

// How often the chime sounds once it is set; it stays set until the program ends.
enum class ChimeInterval : std::uint8_t {
    Hour,      // on the hour
    HalfHour,  // on the hour and the half hour
};
constexpr int minutesOf(ChimeInterval interval) {
    return interval == ChimeInterval::Hour ? 60 : 30;
}

// An alarm before an appointment: the minute of the day it sounds at, and the appointment's
// 32 text bytes taken when it was set (the month on view may be another when it sounds).
struct AppointmentAlarm {
    int minute = 0;
    std::array<std::uint8_t, kSlotTextLength> text{};
    bool operator==(const AppointmentAlarm&) const = default;
};

struct ClockState {
    // The date the TODAY box shows; it follows the clock at the first poll on a new date.
    CalendarDate today{};
    // The alarm set for a time: a minute of the day as typed (H:MM with the hour and the
    // minutes as given, up to 99:99 and the afternoon's 12 hours: one past the day's end is
    // never due). Gone once it has sounded, and at midnight.
    std::optional<int> alarm;
    // The alarms before today's appointments, by the appointment's slot (0 for 8:00); at most
    // one a slot. Each is gone once it has sounded, and all are at midnight.
    std::array<std::optional<AppointmentAlarm>, kSlotsPerDay> appointmentAlarms{};
    std::optional<ChimeInterval> chime;  // nothing: the chime is off
    bool chimeSounded = false;           // the chime has sounded in this chime minute
    // Today's date has been renewed in this minute 0; until minute 0 is over it is not again.
    bool midnightHandled = false;
    bool operator==(const ClockState&) const = default;
};

// Set Appointment Alarms while its questions are open: what they stand over and which
// appointment is asked about.
struct AppointmentAlarmQuestions {
    // The month on view has a day with today's number: its schedule is shown during the
    // questions, and keptDay, the day selected before, comes back after them.
    bool todayOnView = true;
    int keptDay = 0;
    // The slot (1 to 22) of the appointment asked about one by one; nothing while the
    // questions are about all of them.
    std::optional<int> slot;
};

}  // namespace korvelda
