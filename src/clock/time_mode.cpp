#include "clock/time_mode.hpp"

#include <array>
#include <cstring>

#include "calendar/month_file.hpp"
#include "calendar/month_view.hpp"
#include "calendar/schedule_panel.hpp"
#include "clock/today_box.hpp"
#include "core/app.hpp"
#include "core/dates.hpp"
#include "core/prompts.hpp"
#include "core/text_line.hpp"

namespace korvelda::clock {

namespace {

// Row 8 cleared from column 25, then the question written there.
void ask(App& app, std::string_view question) {
    clearRowEight(app);
    app.con.setCursor(kPromptRow, kPromptColumn);
    app.con.write(question);
}

KeyCode upper(KeyCode k) { return k >= 'a' && k <= 'z' ? static_cast<KeyCode>(k - 32) : k; }
bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Minute of the day of a typed alarm time, or -1 when it does not begin with H:MM or
// HH:MM in digits. Only the count characters typed are looked at.
int alarmMinute(const char* typed, int count) {
    auto digit = [&](int i) { return i < count && isDigit(typed[i]); };
    auto at = [&](int i) { return i < count ? typed[i] : '\0'; };
    int hour, minute;
    if (digit(0) && at(1) == ':' && digit(2) && digit(3)) {
        hour = typed[0] - '0';
        minute = (typed[2] - '0') * 10 + (typed[3] - '0');
    } else if (digit(0) && digit(1) && at(2) == ':' && digit(3) && digit(4)) {
        hour = (typed[0] - '0') * 10 + (typed[1] - '0');
        minute = (typed[3] - '0') * 10 + (typed[4] - '0');
    } else {
        return -1;
    }
    // The afternoon mark is a small p right behind the minutes, or one place further.
    const bool afternoon = at(5) == 'p' || at(4) == 'p';
    if (hour == 12 && !afternoon) hour = 0;
    int value = hour * 60 + minute;
    if (afternoon && hour < 12) value += 720;
    return value;
}

// Slot s (1..22) of the day of the month (on view) that has today's number.
const std::optional<Appointment>& todaysSlot(const Month& month, int today, int s) {
    return month.at(DayIndex::ofDayOfMonth(today), SlotIndex::ofNumber(s));
}

// Slot s's text of today's day, written cell by cell with the attribute, up to its first
// byte 13 as the schedule panel shows it.
void paintAppointment(Console& con, const Month& month, int today, int s, std::uint8_t attribute) {
    const Appointment shown = todaysSlot(month, today, s).value_or(Appointment());
    const calendar::SlotPlace place = calendar::slotPlace(s);
    con.putAttrText(place.row, place.column, shown.shown(), attribute);
}

// Whether the month on view has a day with today's number: not the 31st with November on
// view. The records of such a day stay in the file, but it is a day without appointments.
bool todayInMonthOnView(const CalendarDate& onView, int today) {
    return today >= 1 && today <= daysInMonth(onView.month, onView.year);
}

bool hasAppointment(const Month& month, const CalendarDate& onView, int today, int s) {
    return todayInMonthOnView(onView, today) && todaysSlot(month, today, s).has_value();
}

// The alarm, and beside it the slot and text it is for, as they are now.
void storeAppointmentAlarm(ClockState& clock, const Month& month, int s, int lead) {
    AppointmentAlarm alarm{.minute = 480 + 30 * (s - 1) - lead};
    alarm.text = todaysSlot(month, clock.today.day, s).value_or(Appointment()).text();
    clock.appointmentAlarms[static_cast<std::size_t>(s - 1)] = alarm;
}

// One line of a console dialogue typed where the cursor stands, after the question written
// there (the main loop feeds it; finishDialogueLine takes it).
void askConsoleLine(App& app, std::string_view question, LinePurpose purpose, int room) {
    app.con.write(question);
    const LineField field = consoleLineField(app.cs.cursorRow, app.cs.cursorColumn, room);
    app.linePrompt.emplace(purpose, field);
    app.linePrompt->editor.start(app);  // room for a character at least: it cannot end at once
}

constexpr std::string_view kDateQuestion = "Enter new date (mm-dd-yy): ";
constexpr int kDateRoom = 10;
constexpr std::string_view kTimeQuestion = "Enter new time: ";
constexpr int kTimeRoom = 8;
static_assert(kDateRoom <= std::tuple_size_v<LineAnswer> &&
                  kTimeRoom <= std::tuple_size_v<LineAnswer>,
              "the dialogues' answers are kept in the prompt");

// Reads up to maxDigits digits at text[i]; false when there is none.
bool number(const char* text, int length, int& i, int maxDigits, int& value, int& digits) {
    value = 0;
    digits = 0;
    while (i < length && isDigit(text[i]) && digits < maxDigits) {
        value = value * 10 + (text[i++] - '0');
        ++digits;
    }
    return digits > 0;
}

// Reset Date: the month on view is saved before the date can move away from it; a month
// that cannot be saved stays on view with its edits, and the date stays.
void resetDate(App& app) {
    if (const std::optional<Error> error =
            calendar::leaveMonth(app.calendar, app.months, app.clock, app.config.writeLock)) {
        showRowEightMessage(app, error->message);
        return;
    }
    beginDateCommand(app);
}

// Set Appointment Alarms' questions are over: the selected day comes back, shown as before
// the questions.
void endAppointmentAlarms(App& app, bool clearRow) {
    CalendarView& view = app.calendar.view;
    app.con.hideCursor();
    if (clearRow) clearRowEight(app);
    const AppointmentAlarmQuestions questions = *app.alarmQuestions;
    app.alarmQuestions.reset();
    if (!questions.todayOnView) {
        view.scheduleStale = true;
        calendar::showSelectedDay(app.con, app.calendar.view, app.calendar.loaded.month);
        return;
    }
    view.selected.day = questions.keptDay;
    if (app.clockState.today.day != view.selected.day) {
        calendar::drawMonthGrid(app.con, app.calendar.view);
        calendar::markDay(app.con, app.calendar.view, attr::Reverse);
        view.scheduleStale = true;
    }
}

void askAboutAll(App& app) {
    ask(app, "Set alarm for all appointments (Y/N) ? ");
    app.con.showCursor();
    app.keyQuestion = KeyQuestion::AllAppointmentAlarms;
}

// The minutes before typed at column (the main loop feeds them; finishLeadTime takes them).
void askLeadTime(App& app, std::string_view question, int column) {
    ask(app, question);
    app.linePrompt.emplace(LinePurpose::LeadTime, leadTimeField(column));
    app.linePrompt->editor.start(app);  // room for two digits: it cannot end at once
}

// The question about the next of today's appointments from slot `from` on, blinking; when
// none is left the questions are over.
void askAboutNext(App& app, int from) {
    Console& con = app.con;
    for (int s = from; s <= kSlotsPerDay; ++s) {
        const int today = app.clockState.today.day;
        if (!hasAppointment(app.calendar.loaded.month, app.calendar.view.selected, today, s))
            continue;
        paintAppointment(con, app.calendar.loaded.month, today, s, attr::Blink);
        clearRowEight(app);
        con.setCursor(kPromptRow, kPromptColumn);
        con.write(TextLine() << "Set alarm for " << slotLabels[s - 1] << " appointment (Y/N) ?");
        con.showCursor();
        app.alarmQuestions->slot = s;
        app.keyQuestion = KeyQuestion::OneAppointmentAlarm;
        return;
    }
    endAppointmentAlarms(app, true);
}

// The appointment asked about stops blinking, and carries the bar again if it is the bar's
// slot.
void stopBlinking(Console& con, const Month& month, int today, int barSlot, int s) {
    paintAppointment(con, month, today, s, s == barSlot ? attr::Reverse : attr::Normal);
}

}  // namespace

void beginAppointmentAlarms(App& app) {
    CalendarView& view = app.calendar.view;
    const int today = app.clockState.today.day;
    AppointmentAlarmQuestions questions{.todayOnView = todayInMonthOnView(view.selected, today),
                                        .keptDay = view.selected.day};
    if (!questions.todayOnView) {
        // No such day in the month on view: the questions stand over a blank heading and an
        // empty panel.
        Console& con = app.con;
        con.setCursor(calendar::kDateHeadingRow, 1);
        con.clearToEndOfLine();
        calendar::clearSchedulePanel(app.con);
    } else {
        view.selected.day = today;
        if (questions.keptDay != today) {
            view.slot = 1;
            view.scheduleStale = true;
            calendar::showSelectedDay(app.con, app.calendar.view, app.calendar.loaded.month);
        }
    }
    app.alarmQuestions = questions;
    // The alarms of an earlier answer are forgotten, whatever this one gives.
    app.clockState.appointmentAlarms.fill(std::nullopt);
    askAboutAll(app);
}

void appointmentAlarmKey(App& app, KeyCode key) {
    const KeyCode answer = upper(key);
    const bool aboutAll = app.keyQuestion == KeyQuestion::AllAppointmentAlarms;
    if (answer != 'Y' && answer != 'N' && answer != key::Esc) {
        if (aboutAll) askAboutAll(app);  // asked again; the one-by-one question waits on
        return;
    }
    app.keyQuestion.reset();
    if (aboutAll) {
        if (answer == key::Esc) {
            endAppointmentAlarms(app, true);
        } else if (answer == 'Y') {
            app.con.hideCursor();
            askLeadTime(app, "Set alarm for 0 to 15 minutes before appointments: ", 76);
        } else {
            askAboutNext(app, 1);
        }
        return;
    }
    const int s = app.alarmQuestions->slot;
    if (answer == 'Y') {
        askLeadTime(app, "Set alarm for 0 to 15 minutes before appointment: ", 75);
        return;
    }
    stopBlinking(app.con, app.calendar.loaded.month, app.clockState.today.day,
                 app.calendar.view.slot, s);
    if (answer == key::Esc) {
        endAppointmentAlarms(app, true);
    } else {
        askAboutNext(app, s + 1);
    }
}

void finishLeadTime(App& app, const LineResult& typed, const LineAnswer& digits) {
    const int s = app.alarmQuestions->slot;
    const bool aboutAll = s == 0;
    std::optional<int> lead;
    if (typed.end != LineEnd::Esc) {
        clearRowEight(app);
        if (!aboutAll) app.con.hideCursor();
        int minutes = 0;
        for (int i = 0; i < typed.length; ++i) {
            minutes = minutes * 10 + (digits[static_cast<std::size_t>(i)] - '0');
        }
        lead = minutes;
    }
    if (aboutAll) {
        if (lead) {
            for (int slot = 1; slot <= kSlotsPerDay; ++slot) {
                if (hasAppointment(app.calendar.loaded.month, app.calendar.view.selected,
                                   app.clockState.today.day, slot)) {
                    storeAppointmentAlarm(app.clockState, app.calendar.loaded.month, slot, *lead);
                }
            }
        }
        // Esc leaves row 8 cleared; the minutes leave it as they cleared it.
        endAppointmentAlarms(app, !lead);
        return;
    }
    if (lead) storeAppointmentAlarm(app.clockState, app.calendar.loaded.month, s, *lead);
    stopBlinking(app.con, app.calendar.loaded.month, app.clockState.today.day,
                 app.calendar.view.slot, s);
    if (lead) {
        askAboutNext(app, s + 1);
    } else {
        endAppointmentAlarms(app, true);
    }
}

bool parseDateAnswer(const char* text, int length, int& year, int& month, int& day) {
    auto separator = [&](int& i) {
        if (i < length && (text[i] == '-' || text[i] == '/' || text[i] == '.')) {
            ++i;
            return true;
        }
        return false;
    };
    int i = 0, m, d, y, digits;
    if (!number(text, length, i, 2, m, digits) || !separator(i)) return false;
    if (!number(text, length, i, 2, d, digits) || !separator(i)) return false;
    if (!number(text, length, i, 4, y, digits) || i != length) return false;
    if (digits == 2) {
        y += y >= 80 ? 1900 : 2000;
    } else if (digits != 4 || y < 1900) {
        return false;
    }
    if (!isGregorianDate(y, m, d)) return false;
    year = y;
    month = m;
    day = d;
    return true;
}

bool parseTimeAnswer(const char* text, int length, int& hour, int& minute, int& second) {
    int i = 0, h, m, s = 0, digits;
    if (!number(text, length, i, 2, h, digits) || i >= length || text[i++] != ':') return false;
    if (!number(text, length, i, 2, m, digits) || digits != 2) return false;
    if (i < length) {
        if (text[i++] != ':' || !number(text, length, i, 2, s, digits) || digits != 2) {
            return false;
        }
    }
    if (i != length || h > 23 || m > 59 || s > 59) return false;
    hour = h;
    minute = m;
    second = s;
    return true;
}

void beginDateCommand(App& app) {
    Console& con = app.con;
    con.clearScreen();
    con.setCursor(12, 0);
    con.showCursor();
    const LocalTime t = app.clock.now();
    const int weekday = weekdayOf(t.day, t.month, t.year);
    TextLine current;
    current << "Current date is " << std::string_view(weekdayNames[weekday]).substr(0, 3) << ' ';
    current.number(t.month, 2, '0') << '-';
    current.number(t.day, 2, '0') << '-';
    current.number(t.year, 4, '0') << '\n';
    con.write(current);
    askConsoleLine(app, kDateQuestion, LinePurpose::DateAnswer, kDateRoom);
}

void beginTimeCommand(App& app) {
    Console& con = app.con;
    con.clearScreen();
    con.setCursor(12, 0);
    con.showCursor();
    const LocalTime t = app.clock.now();
    TextLine current;
    current << "Current time is ";
    current.number(t.hour) << ':';
    current.number(t.minute, 2, '0') << ':';
    current.number(t.second, 2, '0') << '.';
    current.number(t.millisecond / 10, 2, '0') << '\n';
    con.write(current);
    askConsoleLine(app, kTimeQuestion, LinePurpose::TimeAnswer, kTimeRoom);
}

TimeKey finishDialogueLine(App& app, Dialogue dialogue, const LineResult& typed,
                           const LineAnswer& line) {
    Console& con = app.con;
    con.write("\n");
    const bool date = dialogue == Dialogue::Date;
    const LinePurpose purpose = date ? LinePurpose::DateAnswer : LinePurpose::TimeAnswer;
    if (typed.end != LineEnd::Esc && typed.length > 0) {
        const char* text = reinterpret_cast<const char*>(line.data());
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        if (date && !parseDateAnswer(text, typed.length, year, month, day)) {
            con.write("Invalid date\n");
            askConsoleLine(app, kDateQuestion, purpose, kDateRoom);
            return TimeKey::Handled;
        }
        if (!date && !parseTimeAnswer(text, typed.length, hour, minute, second)) {
            con.write("Invalid time\n");
            askConsoleLine(app, kTimeQuestion, purpose, kTimeRoom);
            return TimeKey::Handled;
        }
        if (date) {
            app.clock.setDate(year, month, day);
        } else {
            app.clock.setTime(hour, minute, second);
        }
    }
    con.hideCursor();
    // The dialogue is over: the main screen afresh, on the date now set.
    if (date) {
        readSystemDate(app.calendar.view, app.clock);
        calendar::loadMonth(app.calendar, app.months, app.clock);
        app.clockState.today = app.calendar.view.selected;
    }
    app.calendar.view.scheduleStale = true;
    return TimeKey::NewMainScreen;
}

void drawTimeLegend(Console& con) {
    showLegend(con, "<F1> Reset Date   <F3> Set Alarm   <F5> Set Appointment Alarms",
               "<F2> Reset Time   <F4> Set Chime   <F10> Menu");
}

TimeKey timeModeKey(App& app, KeyCode key) {
    switch (key) {
        case key::F1:
            resetDate(app);
            break;
        case key::F2:
            beginTimeCommand(app);
            break;
        case key::F3:
            beginAlarm(app);
            break;
        case key::F4:
            beginChime(app);
            break;
        case key::F5:
            beginAppointmentAlarms(app);
            break;
        case key::F10:
            app.mode = mode::MainMenu;
            showMainMenuLegend(app.con);
            break;
        default:
            app.con.beep();
            break;
    }
    return TimeKey::Handled;
}

static_assert(kAlarmTimeField.room <= std::tuple_size_v<decltype(LinePrompt::answer)>,
              "the alarm's answer is kept in the prompt");

void beginAlarm(App& app) {
    ask(app, "Set ALARM for (HH:MMam/pm) ");
    app.linePrompt.emplace(LinePurpose::AlarmTime, kAlarmTimeField);
    if (const std::optional<LineResult> typed = app.linePrompt->editor.start(app)) {
        const LineAnswer answer = app.linePrompt->answer;
        app.linePrompt.reset();
        finishAlarm(app, *typed, answer);
    }
}

void finishAlarm(App& app, const LineResult& answer, const LineAnswer& typed) {
    Console& con = app.con;
    if (answer.end == LineEnd::Enter) {
        const int minute = alarmMinute(reinterpret_cast<const char*>(typed.data()), answer.length);
        if (minute < 0) {
            con.beep();  // not a time: the alarm stays as it was
        } else {
            app.clockState.alarm = minute;
        }
    }
    clearRowEight(app);
    con.hideCursor();
}

void beginChime(App& app) {
    ask(app, "Chime On Hour(OH) or Half Hour(HH) ");
    app.linePrompt.emplace(LinePurpose::Chime, kChimeField);
    if (const std::optional<LineResult> typed = app.linePrompt->editor.start(app)) {
        const LineAnswer letters = app.linePrompt->answer;
        app.linePrompt.reset();
        finishChime(app, *typed, letters);
    }
}

void finishChime(App& app, const LineResult& answer, const LineAnswer& letters) {
    Console& con = app.con;
    if (answer.end != LineEnd::Esc) {
        if (answer.length != 2 || letters[1] != 'H' || (letters[0] != 'O' && letters[0] != 'H')) {
            // Not OH or HH: a beep, and the question again.
            con.beep();
            con.hideCursor();
            beginChime(app);
            return;
        }
        app.clockState.chime = letters[0] == 'O' ? ChimeInterval::Hour : ChimeInterval::HalfHour;
    }
    con.hideCursor();
    clearRowEight(app);
}

}  // namespace korvelda::clock
