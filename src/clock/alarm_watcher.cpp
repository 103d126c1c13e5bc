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
// hour on the screen); then, for an appointment (slot 0 to 21), " - ", the slot's label
// without its padding, and its text without its trailing blanks (0, 32 and 255 show as
// blanks).
std::string alarmMessage(const ShownTime& shown, int slot = -1,
                         const AppointmentAlarm* appointment = nullptr) {
    std::string message = "It is now ";
    message += shown.time[0] == ' ' ? shown.time + 1 : shown.time;
    message += ' ';
    message += shown.suffix;
    if (!appointment) return message;

    const char* label = slotLabels[slot];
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
void announce(App& app, int beeps, int pauseMs, int slot = -1,
              const AppointmentAlarm* appointment = nullptr) {
    const ShownTime shown = showLongClock(app);
    if (app.alarmNotifier) app.alarmNotifier->notify(alarmMessage(shown, slot, appointment));
    for (int i = 0; i < beeps; ++i) {
        app.clock.pause(pauseMs);
        app.con.beep();
    }
    clearRowEight(app);
}
}  // namespace

void rollOverMidnight(App& app) {
    ClockState& cs = app.clockState;
    const LocalTime t = app.clock.now();
    cs.today = dateInCalendar(t.year, t.month, t.day);
    cs.alarm.reset();
    cs.appointmentAlarms.fill(std::nullopt);
    cs.midnightHandled = true;
    showTodayDate(app);
}

void watchAlarms(App& app) {
    ClockState& cs = app.clockState;
    // One reading serves the date and the minute, so that a poll across midnight cannot
    // mix the two days.
    const LocalTime t = app.clock.now();
    const int now = t.hour * 60 + t.minute;
    // Past the calendar's last day the date stands still; midnights still spend the alarms.
    const bool newDate = dateInCalendar(t.year, t.month, t.day) != cs.today;

    // The first poll on a new date, or the first poll of minute 0 (a start just after
    // midnight: the date read at start-up stands), spends the alarms; none is compared.
    if (newDate || (now == 0 && !cs.midnightHandled)) {
        rollOverMidnight(app);
    } else {
        if (now != 0) cs.midnightHandled = false;
        if (cs.alarm == now) {
            announce(app, kAlarmBeeps, kAlarmPauseMs);
            cs.alarm.reset();
        }
        for (int slot = 0; slot < kSlotsPerDay; ++slot) {
            std::optional<AppointmentAlarm>& alarm = cs.appointmentAlarms[slot];
            if (!alarm || alarm->minute != now) continue;
            announce(app, kAlarmBeeps, kAlarmPauseMs, slot, &*alarm);
            alarm.reset();
        }
    }

    if (cs.chime) {
        const int r = now % minutesOf(*cs.chime);
        if (r == 0 && !cs.chimeSounded) {
            announce(app, kChimeBeeps, kChimePauseMs);
            cs.chimeSounded = true;
        } else if (r != 0) {
            cs.chimeSounded = false;
        }
    }
}

}  // namespace korvelda::clock
