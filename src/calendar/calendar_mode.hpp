// Calendar mode: moving through days and months, typing and erasing appointments.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "core/calendar_view.hpp"
#include "core/keys.hpp"
#include "core/line_editor.hpp"
#include "core/month.hpp"

namespace korvelda {
struct App;
class Console;
struct LinePrompt;
}  // namespace korvelda

namespace korvelda::calendar {

struct MonthDesk;

void showCalendarLegend(Console& con);

// What the keys of calendar mode do and change, with no screen.
// The arrows: Right the next day (past the last the first), Left the day before (before the
// first the last), Up a week back (below day 1 the last day of the month on the same weekday),
// Down a week on (past the month's end the first day on the same weekday).
enum class DayMove : std::uint8_t { Next, Previous, WeekBack, WeekOn };

// What a key of calendar mode asks for, read from the key and the state before anything
// changes.
struct CalendarKeyAction {
    enum class Kind : std::uint8_t {
        MoveDay,      // an arrow: the selected day moved (move)
        NextSlot,     // Space: the bar on the next slot
        Insert,       // Ins: the appointment editor on the current slot
        Erase,        // Del: the current slot emptied
        ChangeMonth,  // F1 the month before, F2 the month after, F3 today's: target
        AskMonth,     // F4: the month prompt
        Search,       // F5: the search
        Menu,         // F10: back to the main menu
        Refused,      // any other key: a beep
    };
    Kind kind = Kind::Refused;
    DayMove move = DayMove::Next;
    // The month to bring on view and the day asked for in it (limited to the month's length
    // when it comes on view; a year outside the calendar is refused then).
    CalendarDate target{};
};
CalendarKeyAction calendarKeyAction(const CalendarView& view, const CalendarDate& today,
                                    KeyCode key);

// A key of calendar mode: its action done and shown; Ins, F4 and F5 open their prompts, F10
// goes back to the main menu, and a refused key beeps.
void calendarKey(App& app, KeyCode key);
// The selected day moved within its month; previousDay becomes the day it left.
void moveSelectedDay(CalendarView& view, DayMove move);
// Space: the bar on the next slot, after the last (6:30) the first (8:00).
void moveBarToNextSlot(CalendarView& view);
// The month month/year selected, on its day `day` (limited to the month's length), the bar on
// slot 1.
void selectMonth(CalendarView& view, int month, int year, int day);
// Del: the current slot of the selected day emptied; the month has changed.
void eraseSlot(CalendarState& calendar);

// The appointment's text typed at (row, column): 32 characters, ended by Enter or by the
// 32nd. At the first place every key is a character, after it only 32 to 128 are, and any
// other key beeps (Esc too); Backspace blanks the last cell, at the first place nothing.
constexpr LineField appointmentField(int row, int column) {
    return {.row = row,
            .column = column,
            .room = kSlotTextLength,
            .keys = LineKeys::PcText,
            .store = LineStore::Key,
            .erase = LineErase::InPlace,
            .other = LineOther::BeepInPlace,
            .full = LineFull::Ends,
            .enterMinimum = 0,
            .escCancels = false};
}

// Ins: the appointment editor opened on the current slot of the selected day (the main loop
// feeds it), its text typed over the slot's; the month counts as changed from here on.
void beginAppointment(Console& con, CalendarState& calendar, std::optional<LinePrompt>& prompt);
// When the typing ends: Enter blanks the rest of the stored text (the cells keep what they
// show until the panel is redrawn); the schedule is to be drawn afresh.
void finishAppointment(Console& con, CalendarState& calendar, const LineResult& typed);
// F4's answer ended: the month it names comes on view, as F1 and F2 bring theirs (refused
// with a beep outside the calendar; when the month on view cannot be saved row 8 says why).
void finishMonthAnswer(const MonthDesk& desk, const LineResult& typed, const LineAnswer& answer);

}  // namespace korvelda::calendar
