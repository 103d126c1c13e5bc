// Time mode: Reset Date, Reset Time, Set Alarm, Set Chime, Set Appointment Alarms.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/calendar_view.hpp"
#include "core/clock_source.hpp"
#include "core/clock_state.hpp"
#include "core/keys.hpp"
#include "core/line_editor.hpp"
#include "core/month.hpp"
#include "core/prompts.hpp"

namespace korvelda {
struct App;
struct LinePrompt;
enum class KeyQuestion : std::uint8_t;
}  // namespace korvelda

namespace korvelda::clock {

// The alarm time at column 52: printable characters, a ninth beeps as other keys do; Enter
// sets the alarm, Esc keeps it as it was.
constexpr LineField kAlarmTimeField{.row = kPromptRow,
                                    .column = 52,
                                    .room = 8,
                                    .keys = LineKeys::Printable,
                                    .store = LineStore::Key,
                                    .erase = LineErase::RowEight,
                                    .other = LineOther::Beep,
                                    .full = LineFull::RefusesWithBeep,
                                    .enterMinimum = 0,
                                    .escCancels = true};

// A lead time at column: up to two digits, other keys beep. The key after the second digit
// ends it and is not used, unless it erases or cancels; Enter before any digit gives 0.
constexpr LineField leadTimeField(int column) {
    return {.row = kPromptRow,
            .column = column,
            .room = 2,
            .keys = LineKeys::Digits,
            .store = LineStore::Key,
            .erase = LineErase::RowEight,
            .other = LineOther::Beep,
            .full = LineFull::NextKeyEnds,
            .enterMinimum = 0,
            .escCancels = true};
}

// The chime answer at column 60: h and o of either case, stored as capitals and shown as
// typed, a third beeps. Any other key takes the last letter back as Backspace does, and
// blanks column 60 at an empty answer.
constexpr LineField kChimeField{.row = kPromptRow,
                                .column = 60,
                                .room = 2,
                                .keys = LineKeys::ChimeLetters,
                                .store = LineStore::Capital,
                                .erase = LineErase::RowEight,
                                .other = LineOther::TakesBack,
                                .full = LineFull::RefusesWithBeep,
                                .enterMinimum = 0,
                                .escCancels = true};

// An answer of a console dialogue typed where the cursor stands: printable characters up to
// room, a further one beeps as other keys do; Backspace and Left erase with "\b \b".
constexpr LineField consoleLineField(int row, int column, int room) {
    return {.row = row,
            .column = column,
            .room = room,
            .keys = LineKeys::Printable,
            .store = LineStore::Key,
            .erase = LineErase::Teletype,
            .other = LineOther::Beep,
            .full = LineFull::RefusesWithBeep,
            .enterMinimum = 0,
            .escCancels = true};
}

void drawTimeLegend(Console& con);
// What a key of time mode, or a line of its console dialogues, leaves to the main loop.
enum class TimeKey : std::uint8_t {
    Handled,        // done, the screen as the key left it
    NewMainScreen,  // Reset Time is over: the main screen to be shown afresh
    // Reset Date is over: the month of the clock's date to be loaded, today to become it, and
    // the main screen shown afresh
    NewDate,
};
// Time mode's key: the entry to every command (Reset Date saves the month on view first).
TimeKey timeModeKey(App& app, KeyCode key);

// How a typed answer left what it sets.
enum class Answer : std::uint8_t {
    Set,      // set as typed
    Refused,  // not a value it takes: a beep, and it stays as it was
    Kept,     // cancelled (Esc): as it was
};

// The questions of the commands, each on row 8 (the clock stands still meanwhile); their
// answers are opened in prompt, which the main loop feeds.
// Set Alarm: when the answer ends, Enter sets the alarm to a time typed as H:MM or HH:MM (a
// small p behind the minutes for the afternoon), or beeps for anything else; Esc keeps it as
// it was.
void beginAlarm(ClockState& clock, RowEight& row, std::optional<LinePrompt>& prompt);
void finishAlarm(ClockState& clock, RowEight& row, const LineResult& answer,
                 const LineAnswer& typed);
Answer setAlarm(ClockState& clock, const LineResult& answer, const LineAnswer& typed);
// The minute of the day of a typed alarm time; nothing when it does not begin with H:MM or
// HH:MM in digits. An hour or minute beyond its range is taken as typed.
std::optional<int> alarmMinute(std::string_view typed);
// Set Chime: OH or HH sets the chime, any other answer beeps and asks again, Esc leaves it
// as it was.
void beginChime(ClockState& clock, RowEight& row, std::optional<LinePrompt>& prompt);
void finishChime(ClockState& clock, RowEight& row, std::optional<LinePrompt>& prompt,
                 const LineResult& answer, const LineAnswer& letters);
Answer setChime(ClockState& clock, const LineResult& answer, const LineAnswer& letters);

// What Set Appointment Alarms works on: row 8, the clock's alarms and today, the month on
// view (today's day selected during the questions, its appointments read), its questions'
// state, and the question or typed field the main loop feeds.
struct AppointmentAlarmDesk {
    RowEight& row;
    ClockState& clock;
    CalendarView& view;
    const Month& month;
    std::optional<AppointmentAlarmQuestions>& questions;
    std::optional<KeyQuestion>& keyQuestion;
    std::optional<LinePrompt>& linePrompt;
};
// Set Appointment Alarms: the questions about today's appointments, on the appointment
// table of the month on view, asked over today's schedule (the day selected before comes
// back after them). Y sets an alarm before every appointment, N asks about each one,
// blinking; Esc leaves them. The alarms of an earlier answer are forgotten. The main loop
// feeds the questions: appointmentAlarmKey the Y/N questions, finishLeadTime the minutes
// typed.
void beginAppointmentAlarms(const AppointmentAlarmDesk& desk);
void appointmentAlarmKey(const AppointmentAlarmDesk& desk, KeyCode key);
void finishLeadTime(const AppointmentAlarmDesk& desk, const LineResult& typed,
                    const LineAnswer& digits);
// What is to be shown again as the questions begin or end.
enum class QuestionsScreen : std::uint8_t {
    AsItIs,       // nothing
    SelectedDay,  // the selected day's heading and schedule
    // A blank heading and an empty panel: today's number is no day of the month on view.
    NoDay,
    MonthGrid,  // the grid, with the bar on the selected day
};
// The questions begin: today's day selected in the month on view (the bar on 8:00 when it
// was another day), the alarms of an earlier answer forgotten, questions opened.
QuestionsScreen openAppointmentAlarms(ClockState& clock, CalendarView& view,
                                      std::optional<AppointmentAlarmQuestions>& questions);
// The questions are over: the day selected before them is selected again, questions closed.
QuestionsScreen closeAppointmentAlarms(const ClockState& clock, CalendarView& view,
                                       std::optional<AppointmentAlarmQuestions>& questions);
// The slot (1 to 22) of the first of today's appointments from slot `from` on, on the month
// on view (whose selected date says which month it is); nothing when none is left.
std::optional<int> nextAppointmentOfToday(const Month& month, const CalendarDate& onView, int today,
                                          int from);

// The console dialogues that set the program clock's date (Reset Date, after the month on
// view is saved) or time (Reset Time), from row 12 of a cleared screen. The main loop feeds
// their lines; finishDialogueLine takes each: Enter alone (or Esc) keeps the value, a
// wrong answer is asked again, and once the dialogue is over the main screen is to be shown
// afresh (NewDate or NewMainScreen).
void beginDateCommand(Console& con, ProgramClock& clock, std::optional<LinePrompt>& prompt);
void beginTimeCommand(Console& con, ProgramClock& clock, std::optional<LinePrompt>& prompt);
enum class Dialogue : std::uint8_t { Date, Time };
TimeKey finishDialogueLine(Console& con, ProgramClock& clock, std::optional<LinePrompt>& prompt,
                           Dialogue dialogue, const LineResult& typed, const LineAnswer& line);

// A typed date: month, day and year separated by '-', '/' or '.'; a two-digit year is
// 1980 to 2079. A typed time: h:mm or h:mm:ss, 24-hour. Nothing when the text is no valid
// date or time.
struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
    bool operator==(const TimeOfDay&) const = default;
};
std::optional<CalendarDate> parseDateAnswer(std::string_view text);
std::optional<TimeOfDay> parseTimeAnswer(std::string_view text);

}  // namespace korvelda::clock
