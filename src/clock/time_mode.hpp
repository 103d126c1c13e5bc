// Time mode: Reset Date, Reset Time, Set Alarm, Set Chime, Set Appointment Alarms.
#pragma once
#include <array>
#include <cstdint>

#include "core/keys.hpp"
#include "core/line_editor.hpp"

namespace korvelda {
struct App;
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
    NewMainScreen,  // Reset Date or Reset Time is over: the main screen to be shown afresh
};
TimeKey timeModeKey(App& app, KeyCode key);

// The questions of the commands, each on row 8 (the clock stands still meanwhile).
// Set Alarm: the question asked and its answer opened (the main loop feeds it); when the answer
// ends, Enter sets the alarm to a time typed as H:MM or HH:MM (a small p behind the minutes
// for the afternoon), or beeps for anything else; Esc keeps it as it was.
void beginAlarm(App& app);
void finishAlarm(App& app, const LineResult& answer, const LineAnswer& typed);
// Set Chime: the question asked and its answer opened (the main loop feeds it); OH or HH sets
// the chime, any other answer beeps and asks again, Esc leaves it as it was.
void beginChime(App& app);
void finishChime(App& app, const LineResult& answer, const LineAnswer& letters);
// Set Appointment Alarms: the questions about today's appointments, on the appointment
// table of the month on view, asked over today's schedule (the day selected before comes
// back after them). Y sets an alarm before every appointment, N asks about each one,
// blinking; Esc leaves them. The alarms of an earlier answer are forgotten. The main loop
// feeds the questions: appointmentAlarmKey the Y/N questions, finishLeadTime the minutes
// typed.
void beginAppointmentAlarms(App& app);
void appointmentAlarmKey(App& app, KeyCode key);
void finishLeadTime(App& app, const LineResult& typed, const LineAnswer& digits);

// The console dialogues that set the program clock's date (Reset Date, after the month on
// view is saved) or time (Reset Time), from row 12 of a cleared screen. The main loop feeds
// their lines; finishDialogueLine takes each: Enter alone (or Esc) keeps the value, a
// wrong answer is asked again, and once the dialogue is over the main screen is to be shown afresh
// (NewMainScreen).
void beginDateCommand(App& app);
void beginTimeCommand(App& app);
enum class Dialogue : std::uint8_t { Date, Time };
TimeKey finishDialogueLine(App& app, Dialogue dialogue, const LineResult& typed,
                           const LineAnswer& line);

// A typed date: month, day and year separated by '-', '/' or '.'; a two-digit year is
// 1980 to 2079. A typed time: h:mm or h:mm:ss, 24-hour. False when the text is no valid
// date or time.
bool parseDateAnswer(const char* text, int length, int& year, int& month, int& day);
bool parseTimeAnswer(const char* text, int length, int& hour, int& minute, int& second);

}  // namespace korvelda::clock
