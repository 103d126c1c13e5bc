/*
 * Decides at each poll of the clock whether the date changed, which alarms are due and whether the
 * chime sounds, and announces the result. takeDueAlarms and takeChime only update the ClockState;
 * soundDueAlarms and soundChime carry their answers through announce to row 8, the notifier and
 * the beeper. followToday has to run first, so that alarms of the old day are gone before they
 * could be found due. One minute may be polled repeatedly, so whatever was handled is removed or
 * flagged.
 */
#include "clock/alarm_watcher.hpp"

#include <algorithm>
#include <span>
#include <string>

#include "clock/today_box.hpp"
#include "core/cp437.hpp"
#include "core/dates.hpp"
#include "core/prompts.hpp"

namespace korvelda::clock {

namespace {
// The pauses of an alarm add up to 10 * 200 = 2000 ms, those of the chime to 5 * 150 = 750 ms.
constexpr int kAlarmBeeps = 10, kAlarmPauseMs = 200;
constexpr int kChimeBeeps = 5, kChimePauseMs = 150;

// The long clock's text ("It is now 9:01:00 AM", without the blank that pads a one-digit
// hour on the screen); then, for an appointment (slot 0 to 21), " - ", the slot's label
// without its padding, and its text without its trailing blanks (0, 32 and 255 show as
// blanks).
std::string alarmMessage(const ShownTime& shown, const DueAppointment* due = nullptr) {
    std::string message = "It is now ";
    message += shown.time[0] == ' ' ? shown.text().substr(1) : shown.text();
    message += ' ';
    message += shown.suffix;
    if (!due) return message;

    const AppointmentAlarm* appointment = &due->alarm;
    const char* label = slotLabels[due->slot];
    while (*label == ' ') ++label;
    message += " - ";
    message += label;
    std::size_t n = appointment->text.size();
    auto blank = [](std::uint8_t b) { return b == ' ' || b == 0 || b == 255; };
    while (n > 0 && blank(appointment->text[n - 1])) --n;
    if (n > 0) message += ' ' + cp437ToUtf8(std::span(appointment->text.data(), n));
    return message;
}

// The long clock on row 8, the notifier told, the beeps with a pause before each, row 8
// blank again.
void announce(RowEight& row, ProgramClock& pace, AlarmNotifier* notifier, int beeps, int pauseMs,
              AlarmKind kind, const DueAppointment* due = nullptr) {
    // The message is built from the reading just put on the screen, so both give the same time.
    // The notifier is told before the beeps and does not wait for their pauses.
    const ShownTime shown = showLongClock(row.con);
    if (notifier) notifier->notify(alarmMessage(shown, due), kind);
    for (int i = 0; i < beeps; ++i) {
        pace.pause(pauseMs);
        row.con.beep();
    }
    clearRowEight(row);
}
}  // namespace

bool followToday(ClockState& clock, const LocalTime& now) {
    const int minute = now.hour * 60 + now.minute;
    const CalendarDate date = dateInCalendar(now.year, now.month, now.day);
    // The flag lets minute 0 count once even when the date already matches; without it, each
    // further poll in that minute would clear alarms set since.
    if (date != clock.today || (minute == 0 && !clock.midnightHandled)) {
        clock.today = date;
        clock.alarm.reset();
        clock.appointmentAlarms.fill(std::nullopt);
        clock.midnightHandled = true;
        return true;
    }
    // Any later minute readies the flag for the next midnight, also after a date change in the
    // middle of the day.
    if (minute != 0) clock.midnightHandled = false;
    return false;
}

std::vector<DueAlarm> takeDueAlarms(ClockState& clock, int minute) {
    std::vector<DueAlarm> due;
    // An alarm that is not set is an empty optional, which equals no minute.
    if (clock.alarm == minute) {
        due.push_back(DueAlarm{});
        clock.alarm.reset();
    }
    for (int slot = 0; slot < kSlotsPerDay; ++slot) {
        std::optional<AppointmentAlarm>& alarm =
            clock.appointmentAlarms[static_cast<std::size_t>(slot)];
        if (!alarm || alarm->minute != minute) continue;
        // The alarm is copied into the list before the reset below empties its place.
        due.push_back(DueAlarm{.appointment = DueAppointment{.slot = slot, .alarm = *alarm}});
        alarm.reset();
    }
    return due;
}

bool takeChime(ClockState& clock, const LocalTime& now) {
    if (!clock.chime) return false;
    // With an interval of 30 minutes, 9:30 is 570 and leaves 0, so it sounds; 9:31 leaves 1 and
    // readies the flag for 10:00.
    const int r = (now.hour * 60 + now.minute) % minutesOf(*clock.chime);
    if (r == 0 && !clock.chimeSounded) {
        clock.chimeSounded = true;
        return true;
    }
    if (r != 0) clock.chimeSounded = false;
    return false;
}

void soundDueAlarms(ClockState& clock, RowEight& row, ProgramClock& pace, AlarmNotifier* notifier,
                    const LocalTime& now) {
    // All due alarms leave the clock state before the first is announced, so the pauses between
    // beeps cannot change which ones sound.
    for (const DueAlarm& alarm : takeDueAlarms(clock, now.hour * 60 + now.minute)) {
        const DueAppointment* appointment = alarm.appointment ? &*alarm.appointment : nullptr;
        announce(row, pace, notifier, kAlarmBeeps, kAlarmPauseMs,
                 appointment ? AlarmKind::Appointment : AlarmKind::Alarm, appointment);
    }
}

void soundChime(ClockState& clock, RowEight& row, ProgramClock& pace, AlarmNotifier* notifier,
                const LocalTime& now) {
    if (takeChime(clock, now)) {
        announce(row, pace, notifier, kChimeBeeps, kChimePauseMs, AlarmKind::Chime);
    }
}

}  // namespace korvelda::clock
