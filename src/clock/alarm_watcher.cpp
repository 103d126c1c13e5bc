#include "clock/alarm_watcher.hpp"

#include <algorithm>
#include <span>
#include <string>

#include "calendar/month_view.hpp"
#include "clock/today_box.hpp"
#include "core/app.hpp"
#include "core/cp437.hpp"
#include "core/dates.hpp"
#include "core/prompts.hpp"

namespace korvelda::clock {

namespace {
constexpr int kAlarmBeeps = 10, kAlarmPauseMs = 200;
constexpr int kChimeBeeps = 5, kChimePauseMs = 150;

// The long clock's text ("It is now 9:01:00 AM", without the blank that pads a one-digit
// hour on the screen); then, for an appointment, " - ", the slot's label without its
// padding, and its text without its trailing blanks (0, 32 and 255 show as blanks).
std::string alarmMessage(const ShownTime& shown, const AlarmAppointment* appointment) {
    std::string message = "It is now ";
    message += shown.time[0] == ' ' ? shown.time + 1 : shown.time;
    message += ' ';
    message += shown.suffix;
    if (!appointment || appointment->slot < 1 || appointment->slot > kSlotsPerDay) return message;

    const char* label = slotLabels[appointment->slot - 1];
    while (*label == ' ') ++label;
    message += " - ";
    message += label;
    std::size_t n = sizeof appointment->text;
    auto blank = [](std::uint8_t b) { return b == ' ' || b == 0 || b == 255; };
    while (n > 0 && blank(appointment->text[n - 1])) --n;
    if (n > 0) message += ' ' + cp437ToUtf8(std::span(appointment->text, n));
    return message;
}

// The long clock on row 8, the notifier told, the beeps with a pause before each, row 8
// blank again.
void announce(App& app, int beeps, int pauseMs, AlarmKind kind,
              const AlarmAppointment* appointment = nullptr) {
    app.ps.clockMessagePending = 1;
    const ShownTime shown = showClock(app);
    if (app.alarmNotifier) app.alarmNotifier->notify(alarmMessage(shown, appointment), kind);
    for (int i = 0; i < beeps; ++i) {
        app.clock.pause(pauseMs);
        app.con.beep();
    }
    clearRowEight(app);
}
}  // namespace

void rollOverMidnight(App& app) {
    ProgramState& ps = app.ps;
    const LocalTime t = app.clock.now();
    const CalendarDate d = dateInCalendar(t.year, t.month, t.day);
    ps.todayDay = static_cast<std::int16_t>(d.day);
    ps.todayMonth = static_cast<std::int16_t>(d.month);
    ps.todayYear = static_cast<std::int16_t>(d.year);
    std::fill(std::begin(ps.alarmTable), std::end(ps.alarmTable), kAlarmSpent);
    ps.midnightHandled = 1;
    showTodayDate(app);
}

void watchAlarms(App& app) {
    ProgramState& ps = app.ps;
    // One reading serves the date and the minute, so that a poll across midnight cannot
    // mix the two days.
    const LocalTime t = app.clock.now();
    const int now = t.hour * 60 + t.minute;
    // Past the calendar's last day the date stands still; midnights still spend the alarms.
    const CalendarDate date = dateInCalendar(t.year, t.month, t.day);
    const bool newDate = date != CalendarDate{ps.todayYear, ps.todayMonth, ps.todayDay};

    // The first poll on a new date, or the first poll of minute 0 (a start just after
    // midnight: the date read at start-up stands), spends the alarms; none is compared.
    if (newDate || (now == 0 && ps.midnightHandled == 0)) {
        rollOverMidnight(app);
    } else {
        if (now != 0) ps.midnightHandled = 0;
        const int last = std::clamp<int>(ps.alarmCount, 0, kSlotsPerDay);
        for (int i = 0; i <= last; ++i) {
            if (ps.alarmTable[i] != now) continue;
            // Entry 0 is the alarm set for a time, the others are before appointments.
            announce(app, kAlarmBeeps, kAlarmPauseMs,
                     i == 0 ? AlarmKind::Alarm : AlarmKind::Appointment, &ps.alarmAppointments[i]);
            ps.alarmTable[i] = kAlarmSpent;
        }
    }

    if (ps.chimeInterval > 0 && ps.chimeInterval <= 60) {
        const int r = now % ps.chimeInterval;
        if (r == 0 && ps.chimeSounded == 0) {
            announce(app, kChimeBeeps, kChimePauseMs, AlarmKind::Chime);
            ps.chimeSounded = 1;
        } else if (r != 0 && ps.chimeSounded == 1) {
            ps.chimeSounded = 0;
        }
    }
}

}  // namespace korvelda::clock
