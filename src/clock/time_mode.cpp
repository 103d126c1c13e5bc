#include "clock/time_mode.hpp"

#include <algorithm>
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
void ask(RowEight& row, std::string_view question) {
    clearRowEight(row);
    row.con.setCursor(kPromptRow, kPromptColumn);
    row.con.write(question);
}

KeyCode upper(KeyCode k) { return k >= 'a' && k <= 'z' ? static_cast<KeyCode>(k - 32) : k; }
bool isDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<int> alarmMinute(std::string_view typed) {
    const int count = static_cast<int>(typed.size());
    auto digit = [&](int i) { return i < count && isDigit(typed[static_cast<std::size_t>(i)]); };
    auto at = [&](int i) { return i < count ? typed[static_cast<std::size_t>(i)] : '\0'; };
    int hour, minute;
    if (digit(0) && at(1) == ':' && digit(2) && digit(3)) {
        hour = typed[0] - '0';
        minute = (typed[2] - '0') * 10 + (typed[3] - '0');
    } else if (digit(0) && digit(1) && at(2) == ':' && digit(3) && digit(4)) {
        hour = (typed[0] - '0') * 10 + (typed[1] - '0');
        minute = (typed[3] - '0') * 10 + (typed[4] - '0');
    } else {
        return std::nullopt;
    }
    // The afternoon mark is a small p right behind the minutes, or one place further.
    const bool afternoon = at(5) == 'p' || at(4) == 'p';
    if (hour == 12 && !afternoon) hour = 0;
    int value = hour * 60 + minute;
    if (afternoon && hour < 12) value += 720;
    return value;
}

namespace {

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
void askConsoleLine(Console& con, std::optional<LinePrompt>& prompt, std::string_view question,
                    LinePurpose purpose, int room) {
    con.write(question);
    const LineField field = consoleLineField(con.state().cursorRow, con.state().cursorColumn, room);
    prompt.emplace(purpose, field);
    prompt->editor.start(con);  // room for a character at least: it cannot end at once
}

constexpr std::string_view kDateQuestion = "Enter new date (mm-dd-yy): ";
constexpr int kDateRoom = 10;
constexpr std::string_view kTimeQuestion = "Enter new time: ";
constexpr int kTimeRoom = 8;
static_assert(kDateRoom <= std::tuple_size_v<LineAnswer> &&
                  kTimeRoom <= std::tuple_size_v<LineAnswer>,
              "the dialogues' answers are kept in the prompt");

// Reads up to maxDigits digits at text[i]; false when there is none.
bool number(std::string_view text, std::size_t& i, int maxDigits, int& value, int& digits) {
    value = 0;
    digits = 0;
    while (i < text.size() && isDigit(text[i]) && digits < maxDigits) {
        value = value * 10 + (text[i++] - '0');
        ++digits;
    }
    return digits > 0;
}

// Reset Date: the month on view is saved before the date can move away from it; a month
// that cannot be saved stays on view with its edits, and the date stays.
void resetDate(const calendar::MonthDesk& desk, std::optional<LinePrompt>& prompt) {
    if (const std::optional<Error> error =
            calendar::leaveMonth(desk.calendar, desk.months, desk.clock, desk.writeLock)) {
        showRowEightMessage(desk.row, error->message);
        return;
    }
    beginDateCommand(desk.row.con, desk.clock, prompt);
}

// What the questions' start or end leaves to be shown again.
void showAgain(const AppointmentAlarmDesk& desk, QuestionsScreen screen) {
    Console& con = desk.row.con;
    switch (screen) {
        case QuestionsScreen::AsItIs:
            break;
        case QuestionsScreen::SelectedDay:
            calendar::showSelectedDay(con, desk.view, desk.month);
            break;
        case QuestionsScreen::NoDay:
            con.setCursor(calendar::kDateHeadingRow, 1);
            con.clearToEndOfLine();
            calendar::clearSchedulePanel(con);
            break;
        case QuestionsScreen::MonthGrid:
            calendar::drawMonthGrid(con, desk.view);
            calendar::markDay(con, desk.view, attr::Reverse);
            break;
    }
}

// Set Appointment Alarms' questions are over: the selected day comes back, shown as before
// the questions.
void endAppointmentAlarms(const AppointmentAlarmDesk& desk, bool clearRow) {
    desk.row.con.hideCursor();
    if (clearRow) clearRowEight(desk.row);
    showAgain(desk, closeAppointmentAlarms(desk.clock, desk.view, desk.questions));
}

void askAboutAll(const AppointmentAlarmDesk& desk) {
    ask(desk.row, "Set alarm for all appointments (Y/N) ? ");
    desk.row.con.showCursor();
    desk.keyQuestion = KeyQuestion::AllAppointmentAlarms;
}

// The minutes before typed at column (the main loop feeds them; finishLeadTime takes them).
void askLeadTime(const AppointmentAlarmDesk& desk, std::string_view question, int column) {
    ask(desk.row, question);
    desk.linePrompt.emplace(LinePurpose::LeadTime, leadTimeField(column));
    desk.linePrompt->editor.start(desk.row.con);  // room for two digits: it cannot end at once
}

// The question about the next of today's appointments from slot `from` on, blinking; when
// none is left the questions are over.
void askAboutNext(const AppointmentAlarmDesk& desk, int from) {
    Console& con = desk.row.con;
    const int today = desk.clock.today.day;
    const std::optional<int> s =
        nextAppointmentOfToday(desk.month, desk.view.selected, today, from);
    if (!s) {
        endAppointmentAlarms(desk, true);
        return;
    }
    paintAppointment(con, desk.month, today, *s, attr::Blink);
    clearRowEight(desk.row);
    con.setCursor(kPromptRow, kPromptColumn);
    con.write(TextLine() << "Set alarm for " << slotLabels[*s - 1] << " appointment (Y/N) ?");
    con.showCursor();
    desk.questions->slot = *s;
    desk.keyQuestion = KeyQuestion::OneAppointmentAlarm;
}

// The appointment asked about stops blinking, and carries the bar again if it is the bar's
// slot.
void stopBlinking(Console& con, const Month& month, int today, int barSlot, int s) {
    paintAppointment(con, month, today, s, s == barSlot ? attr::Reverse : attr::Normal);
}

}  // namespace

std::optional<int> nextAppointmentOfToday(const Month& month, const CalendarDate& onView, int today,
                                          int from) {
    for (int s = std::max(from, 1); s <= kSlotsPerDay; ++s) {
        if (hasAppointment(month, onView, today, s)) return s;
    }
    return std::nullopt;
}

QuestionsScreen openAppointmentAlarms(ClockState& clock, CalendarView& view,
                                      std::optional<AppointmentAlarmQuestions>& questions) {
    const int today = clock.today.day;
    questions = AppointmentAlarmQuestions{.todayOnView = todayInMonthOnView(view.selected, today),
                                          .keptDay = view.selected.day,
                                          .slot = std::nullopt};
    // The alarms of an earlier answer are forgotten, whatever this one gives.
    clock.appointmentAlarms.fill(std::nullopt);
    // No such day in the month on view: the questions stand over a blank heading and an
    // empty panel.
    if (!questions->todayOnView) return QuestionsScreen::NoDay;
    view.selected.day = today;
    if (questions->keptDay == today) return QuestionsScreen::AsItIs;
    view.slot = 1;
    view.scheduleStale = true;
    return QuestionsScreen::SelectedDay;
}

QuestionsScreen closeAppointmentAlarms(const ClockState& clock, CalendarView& view,
                                       std::optional<AppointmentAlarmQuestions>& questions) {
    const AppointmentAlarmQuestions asked = questions.value();
    questions.reset();
    if (!asked.todayOnView) {
        view.scheduleStale = true;
        return QuestionsScreen::SelectedDay;
    }
    view.selected.day = asked.keptDay;
    if (clock.today.day == view.selected.day) return QuestionsScreen::AsItIs;
    view.scheduleStale = true;  // the grid and its mark do not show the panel
    return QuestionsScreen::MonthGrid;
}

void beginAppointmentAlarms(const AppointmentAlarmDesk& desk) {
    showAgain(desk, openAppointmentAlarms(desk.clock, desk.view, desk.questions));
    askAboutAll(desk);
}

void appointmentAlarmKey(const AppointmentAlarmDesk& desk, KeyCode key) {
    const KeyCode answer = upper(key);
    const bool aboutAll = desk.keyQuestion == KeyQuestion::AllAppointmentAlarms;
    if (answer != 'Y' && answer != 'N' && answer != key::Esc) {
        if (aboutAll) askAboutAll(desk);  // asked again; the one-by-one question waits on
        return;
    }
    desk.keyQuestion.reset();
    if (aboutAll) {
        if (answer == key::Esc) {
            endAppointmentAlarms(desk, true);
        } else if (answer == 'Y') {
            desk.row.con.hideCursor();
            askLeadTime(desk, "Set alarm for 0 to 15 minutes before appointments: ", 76);
        } else {
            askAboutNext(desk, 1);
        }
        return;
    }
    const int s = desk.questions->slot.value();
    if (answer == 'Y') {
        askLeadTime(desk, "Set alarm for 0 to 15 minutes before appointment: ", 75);
        return;
    }
    stopBlinking(desk.row.con, desk.month, desk.clock.today.day, desk.view.slot, s);
    if (answer == key::Esc) {
        endAppointmentAlarms(desk, true);
    } else {
        askAboutNext(desk, s + 1);
    }
}

void finishLeadTime(const AppointmentAlarmDesk& desk, const LineResult& typed,
                    const LineAnswer& digits) {
    const std::optional<int> asked = desk.questions->slot;
    const bool aboutAll = !asked;
    std::optional<int> lead;
    if (typed.end != LineEnd::Esc) {
        clearRowEight(desk.row);
        if (!aboutAll) desk.row.con.hideCursor();
        int minutes = 0;
        for (int i = 0; i < typed.length; ++i) {
            minutes = minutes * 10 + (digits[static_cast<std::size_t>(i)] - '0');
        }
        lead = minutes;
    }
    if (aboutAll) {
        if (lead) {
            for (int slot = 1; slot <= kSlotsPerDay; ++slot) {
                if (hasAppointment(desk.month, desk.view.selected, desk.clock.today.day, slot)) {
                    storeAppointmentAlarm(desk.clock, desk.month, slot, *lead);
                }
            }
        }
        // Esc leaves row 8 cleared; the minutes leave it as they cleared it.
        endAppointmentAlarms(desk, !lead);
        return;
    }
    const int s = *asked;
    if (lead) storeAppointmentAlarm(desk.clock, desk.month, s, *lead);
    stopBlinking(desk.row.con, desk.month, desk.clock.today.day, desk.view.slot, s);
    if (lead) {
        askAboutNext(desk, s + 1);
    } else {
        endAppointmentAlarms(desk, true);
    }
}

std::optional<CalendarDate> parseDateAnswer(std::string_view text) {
    auto separator = [&](std::size_t& i) {
        if (i < text.size() && (text[i] == '-' || text[i] == '/' || text[i] == '.')) {
            ++i;
            return true;
        }
        return false;
    };
    std::size_t i = 0;
    int m, d, y, digits;
    if (!number(text, i, 2, m, digits) || !separator(i)) return std::nullopt;
    if (!number(text, i, 2, d, digits) || !separator(i)) return std::nullopt;
    if (!number(text, i, 4, y, digits) || i != text.size()) return std::nullopt;
    if (digits == 2) {
        y += y >= 80 ? 1900 : 2000;
    } else if (digits != 4 || y < 1900) {
        return std::nullopt;
    }
    if (!isGregorianDate(y, m, d)) return std::nullopt;
    return CalendarDate{y, m, d};
}

std::optional<TimeOfDay> parseTimeAnswer(std::string_view text) {
    std::size_t i = 0;
    int h, m, s = 0, digits;
    if (!number(text, i, 2, h, digits) || i >= text.size() || text[i++] != ':') {
        return std::nullopt;
    }
    if (!number(text, i, 2, m, digits) || digits != 2) return std::nullopt;
    if (i < text.size()) {
        if (text[i++] != ':' || !number(text, i, 2, s, digits) || digits != 2) {
            return std::nullopt;
        }
    }
    if (i != text.size() || h > 23 || m > 59 || s > 59) return std::nullopt;
    return TimeOfDay{h, m, s};
}

void beginDateCommand(Console& con, ProgramClock& clock, std::optional<LinePrompt>& prompt) {
    con.clearScreen();
    con.setCursor(12, 0);
    con.showCursor();
    const LocalTime t = clock.now();
    const int weekday = weekdayOf(t.day, t.month, t.year);
    TextLine current;
    current << "Current date is " << std::string_view(weekdayNames[weekday]).substr(0, 3) << ' ';
    current.number(t.month, 2, '0') << '-';
    current.number(t.day, 2, '0') << '-';
    current.number(t.year, 4, '0') << '\n';
    con.write(current);
    askConsoleLine(con, prompt, kDateQuestion, LinePurpose::DateAnswer, kDateRoom);
}

void beginTimeCommand(Console& con, ProgramClock& clock, std::optional<LinePrompt>& prompt) {
    con.clearScreen();
    con.setCursor(12, 0);
    con.showCursor();
    const LocalTime t = clock.now();
    TextLine current;
    current << "Current time is ";
    current.number(t.hour) << ':';
    current.number(t.minute, 2, '0') << ':';
    current.number(t.second, 2, '0') << '.';
    current.number(t.millisecond / 10, 2, '0') << '\n';
    con.write(current);
    askConsoleLine(con, prompt, kTimeQuestion, LinePurpose::TimeAnswer, kTimeRoom);
}

TimeKey finishDialogueLine(Console& con, ProgramClock& clock, std::optional<LinePrompt>& prompt,
                           Dialogue dialogue, const LineResult& typed, const LineAnswer& line) {
    con.write("\n");
    const bool date = dialogue == Dialogue::Date;
    const LinePurpose purpose = date ? LinePurpose::DateAnswer : LinePurpose::TimeAnswer;
    if (typed.end != LineEnd::Esc && typed.length > 0) {
        const std::string_view text(reinterpret_cast<const char*>(line.data()),
                                    static_cast<std::size_t>(typed.length));
        if (date) {
            const std::optional<CalendarDate> answer = parseDateAnswer(text);
            if (!answer) {
                con.write("Invalid date\n");
                askConsoleLine(con, prompt, kDateQuestion, purpose, kDateRoom);
                return TimeKey::Handled;
            }
            clock.setDate(answer->year, answer->month, answer->day);
        } else {
            const std::optional<TimeOfDay> answer = parseTimeAnswer(text);
            if (!answer) {
                con.write("Invalid time\n");
                askConsoleLine(con, prompt, kTimeQuestion, purpose, kTimeRoom);
                return TimeKey::Handled;
            }
            clock.setTime(answer->hour, answer->minute, answer->second);
        }
    }
    con.hideCursor();
    // The dialogue is over: the main screen afresh, on the date now set.
    return date ? TimeKey::NewDate : TimeKey::NewMainScreen;
}

void drawTimeLegend(Console& con) {
    showLegend(con, "<F1> Reset Date   <F3> Set Alarm   <F5> Set Appointment Alarms",
               "<F2> Reset Time   <F4> Set Chime   <F10> Menu");
}

TimeKey timeModeKey(App& app, KeyCode key) {
    switch (key) {
        case key::F1:
            resetDate({.row = app.rowEight,
                       .calendar = app.calendar,
                       .months = app.months,
                       .clock = app.clock,
                       .writeLock = app.config.writeLock},
                      app.linePrompt);
            break;
        case key::F2:
            beginTimeCommand(app.con, app.clock, app.linePrompt);
            break;
        case key::F3:
            beginAlarm(app.clockState, app.rowEight, app.linePrompt);
            break;
        case key::F4:
            beginChime(app.clockState, app.rowEight, app.linePrompt);
            break;
        case key::F5:
            beginAppointmentAlarms({.row = app.rowEight,
                                    .clock = app.clockState,
                                    .view = app.calendar.view,
                                    .month = app.calendar.loaded.month,
                                    .questions = app.alarmQuestions,
                                    .keyQuestion = app.keyQuestion,
                                    .linePrompt = app.linePrompt});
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

void beginAlarm(ClockState& clock, RowEight& row, std::optional<LinePrompt>& prompt) {
    ask(row, "Set ALARM for (HH:MMam/pm) ");
    prompt.emplace(LinePurpose::AlarmTime, kAlarmTimeField);
    if (const std::optional<LineResult> typed = prompt->editor.start(row.con)) {
        const LineAnswer answer = prompt->answer;
        prompt.reset();
        finishAlarm(clock, row, *typed, answer);
    }
}

Answer setAlarm(ClockState& clock, const LineResult& answer, const LineAnswer& typed) {
    if (answer.end != LineEnd::Enter) return Answer::Kept;
    const std::optional<int> minute = alarmMinute(
        {reinterpret_cast<const char*>(typed.data()), static_cast<std::size_t>(answer.length)});
    if (!minute) return Answer::Refused;
    clock.alarm = *minute;
    return Answer::Set;
}

void finishAlarm(ClockState& clock, RowEight& row, const LineResult& answer,
                 const LineAnswer& typed) {
    if (setAlarm(clock, answer, typed) == Answer::Refused) row.con.beep();
    clearRowEight(row);
    row.con.hideCursor();
}

void beginChime(ClockState& clock, RowEight& row, std::optional<LinePrompt>& prompt) {
    ask(row, "Chime On Hour(OH) or Half Hour(HH) ");
    prompt.emplace(LinePurpose::Chime, kChimeField);
    if (const std::optional<LineResult> typed = prompt->editor.start(row.con)) {
        const LineAnswer letters = prompt->answer;
        prompt.reset();
        finishChime(clock, row, prompt, *typed, letters);
    }
}

Answer setChime(ClockState& clock, const LineResult& answer, const LineAnswer& letters) {
    if (answer.end == LineEnd::Esc) return Answer::Kept;
    if (answer.length != 2 || letters[1] != 'H' || (letters[0] != 'O' && letters[0] != 'H')) {
        return Answer::Refused;
    }
    clock.chime = letters[0] == 'O' ? ChimeInterval::Hour : ChimeInterval::HalfHour;
    return Answer::Set;
}

void finishChime(ClockState& clock, RowEight& row, std::optional<LinePrompt>& prompt,
                 const LineResult& answer, const LineAnswer& letters) {
    Console& con = row.con;
    if (setChime(clock, answer, letters) == Answer::Refused) {
        // Not OH or HH: a beep, and the question again.
        con.beep();
        con.hideCursor();
        beginChime(clock, row, prompt);
        return;
    }
    con.hideCursor();
    clearRowEight(row);
}

}  // namespace korvelda::clock
