/*
 * Runs calendar mode: a key is first translated into an action by calendarKeyAction, which changes
 * nothing, and calendarKey then carries it out on the calendar state and the screen. Typed answers
 * come back later through finishAppointment and finishMonthAnswer, once the prompt opened here has
 * ended. A change of month goes through changeMonth, which has the old month saved before the new
 * one is selected and loaded. Edits set view.changed, and that flag decides whether leaving the
 * month writes its file.
 */
#include "calendar/calendar_mode.hpp"

#include "calendar/appointment_search.hpp"
#include "calendar/month_file.hpp"
#include "calendar/month_prompt.hpp"
#include "calendar/month_view.hpp"
#include "calendar/schedule_panel.hpp"
#include "core/app.hpp"
#include "core/dates.hpp"
#include "core/prompts.hpp"

namespace korvelda::calendar {

namespace {

// The reference leads into the loaded month itself, so resetting or filling it edits the month. It
// follows the selected day and the bar, and has to be fetched again after either moves.
std::optional<Appointment>& currentSlot(CalendarState& calendar) {
    return calendar.loaded.month.at(DayIndex::ofDayOfMonth(calendar.view.selected.day),
                                    SlotIndex::ofNumber(calendar.view.slot));
}

// Takes the mark off the selected day, moves it, marks the new one and shows its heading and
// schedule.
void moveDay(Console& con, CalendarState& calendar, DayMove move) {
    // The mark is taken off first because markDay works on the day selected in the view; after the
    // move the old day would keep its highlight.
    markDay(con, calendar.view, attr::Normal);
    moveSelectedDay(calendar.view, move);
    markDay(con, calendar.view, attr::Reverse);
    showSelectedDay(con, calendar.view, calendar.loaded.month);
}

// The selected day's month just chosen, on screen: its appointments, grid, mark and day.
void showNewMonth(Console& con, CalendarState& calendar, MonthStore& months, ProgramClock& clock) {
    // Expects view.selected to name the new month already, since loadMonth reads the year and
    // month from there.
    CalendarView& view = calendar.view;
    loadMonth(calendar, months, clock);
    drawMonthGrid(con, view);
    markDay(con, view, attr::Reverse);
    // The panel still shows the old month's appointments, so it is flagged for redrawing before
    // the day is shown.
    view.scheduleStale = true;
    showSelectedDay(con, view, calendar.loaded.month);
}

// Leaves the month on view for month/year, day (limited to the new month's length). When
// the month cannot be saved nothing changes and row 8 says why until the next key. A month
// outside the calendar is refused with a beep, before anything is saved.
void changeMonth(const MonthDesk& desk, int month, int year, int day) {
    if (!yearInCalendar(year)) {
        desk.row.con.beep();
        return;
    }
    // Nothing in the view has been touched yet, so returning here keeps the old month on view with
    // its edits. There is no test for the month already on view: F3 within the current month also
    // saves and reloads it.
    if (const std::optional<Error> error =
            leaveMonth(desk.calendar, desk.months, desk.clock, desk.writeLock)) {
        showRowEightMessage(desk.row, error->message);
        return;
    }
    selectMonth(desk.calendar.view, month, year, day);
    showNewMonth(desk.row.con, desk.calendar, desk.months, desk.clock);
}

// Blanks the 32 cells of the slot's text, one by one.
void paintBlankSlot(Console& con, int slot) {
    const SlotPlace place = slotPlace(slot);
    con.setCursor(place.row, place.column);
    // k counts from 1, so the first cell blanked is place.column itself and the last is 31
    // further.
    for (int k = 1; k <= kSlotTextLength; ++k) {
        con.setCursor(place.row, place.column + k - 1);
        con.writeChar(' ');
    }
}

}  // namespace

void moveSelectedDay(CalendarView& view, DayMove move) {
    const int d = view.selected.day;
    const int length = daysInMonth(view.selected.month, view.selected.year);
    // Kept before the switch overwrites the selected day.
    view.previousDay = d;
    switch (move) {
        case DayMove::Next:
            view.selected.day = d + 1 > length ? 1 : d + 1;
            break;
        case DayMove::Previous:
            view.selected.day = d - 1 < 1 ? length : d - 1;
            break;
        case DayMove::WeekBack: {
            // With 31 days, day 10 goes to 3. Day 3 has no week before it, so it climbs 10, 17,
            // 24, 31 and ends on 31, the last day with the same weekday.
            int back = d;
            if (back - 7 >= 1) {
                back -= 7;
            } else {
                while (back + 7 <= length) back += 7;
            }
            view.selected.day = back;
            break;
        }
        case DayMove::WeekOn:
            // (d - 1) % 7 + 1 is the first day of the month on the same weekday: in a month of 31
            // days, day 30 gives 29 % 7 + 1 = 2.
            view.selected.day = d + 7 <= length ? d + 7 : (d - 1) % 7 + 1;
            break;
    }
}

void moveBarToNextSlot(CalendarView& view) {
    view.slot = view.slot == kSlotsPerDay ? 1 : view.slot + 1;
}

void selectMonth(CalendarView& view, int month, int year, int day) {
    view.selected.month = month;
    view.selected.year = year;
    view.slot = 1;
    const int length = daysInMonth(month, year);
    // Coming from day 31 to a month of 30 days selects day 30.
    view.selected.day = day > length ? length : day;
}

void eraseSlot(CalendarState& calendar) {
    currentSlot(calendar).reset();
    // Set even when the slot was already empty, so leaving the month then saves it too.
    calendar.view.changed = true;
}

void showCalendarLegend(Console& con) {
    showLegend(con, "<F1> Last Month  <F3> Today    <F5> Search  <DEL> Delete  <CURSOR> Move Date",
               "<F2> Next Month  <F4> ? Month  <F10> Menu   <INS> Insert  <SPACEBAR> Move Hour");
}

CalendarKeyAction calendarKeyAction(const CalendarView& view, const CalendarDate& today,
                                    KeyCode key) {
    using Kind = CalendarKeyAction::Kind;
    const CalendarDate& selected = view.selected;
    switch (key) {
        case key::Right:
            return {.kind = Kind::MoveDay, .move = DayMove::Next};
        case key::Left:
            return {.kind = Kind::MoveDay, .move = DayMove::Previous};
        case key::Up:
            return {.kind = Kind::MoveDay, .move = DayMove::WeekBack};
        case key::Down:
            return {.kind = Kind::MoveDay, .move = DayMove::WeekOn};
        case key::Space:
            return {.kind = Kind::NextSlot};
        case key::Ins:
            return {.kind = Kind::Insert};
        case key::Del:
            return {.kind = Kind::Erase};
        case key::F1:
            // January steps to December of the year before. The day is passed on unchecked, so 31
            // March asks for 31 February, and selectMonth brings it down to 28 or 29.
            return {.kind = Kind::ChangeMonth,
                    .target = selected.month == 1
                                  ? CalendarDate{selected.year - 1, 12, selected.day}
                                  : CalendarDate{selected.year, selected.month - 1, selected.day}};
        case key::F2:
            return {.kind = Kind::ChangeMonth,
                    .target = selected.month == 12
                                  ? CalendarDate{selected.year + 1, 1, selected.day}
                                  : CalendarDate{selected.year, selected.month + 1, selected.day}};
        case key::F3:
            // Goes the same way as F1 and F2, but takes the day from today's date instead of
            // keeping the selected one.
            return {.kind = Kind::ChangeMonth, .target = today};
        case key::F4:
            return {.kind = Kind::AskMonth};
        case key::F5:
            return {.kind = Kind::Search};
        case key::F10:
            return {.kind = Kind::Menu};
        default:
            return {.kind = Kind::Refused};
    }
}

void calendarKey(App& app, KeyCode key) {
    using Kind = CalendarKeyAction::Kind;
    CalendarState& calendar = app.calendar;
    // The action is a copy, complete with its target date, so the cases below can change the view
    // freely.
    const CalendarKeyAction action = calendarKeyAction(calendar.view, app.clockState.today, key);
    switch (action.kind) {
        case Kind::MoveDay:
            moveDay(app.con, calendar, action.move);
            break;
        case Kind::NextSlot:
            moveBarToNextSlot(calendar.view);
            highlightCurrentSlot(app.con, calendar.view, calendar.loaded.month);
            break;
        case Kind::Insert:
            beginAppointment(app.con, calendar, app.linePrompt);
            break;
        case Kind::Erase:
            eraseSlot(calendar);
            // Only the slot's cells are repainted, after the month has been changed; the rest of
            // the panel stays as it is.
            paintBlankSlot(app.con, calendar.view.slot);
            break;
        case Kind::ChangeMonth:
            changeMonth({.row = app.rowEight,
                         .calendar = calendar,
                         .months = app.months,
                         .clock = app.clock,
                         .writeLock = app.config.writeLock},
                        action.target.month, action.target.year, action.target.day);
            break;
        case Kind::AskMonth:
            beginMonthAnswer(app.con, app.linePrompt);
            break;
        case Kind::Search:
            beginSearch(app.con, calendar, app.linePrompt);
            break;
        case Kind::Menu:
            // Nothing is saved here: the loaded month and view.changed stay as they are.
            app.mode = mode::MainMenu;
            showMainMenuLegend(app.con);
            break;
        case Kind::Refused:
            app.con.beep();
            break;
    }
}

void beginAppointment(Console& con, CalendarState& calendar, std::optional<LinePrompt>& prompt) {
    std::optional<Appointment>& slot = currentSlot(calendar);
    const SlotPlace place = slotPlace(calendar.view.slot);
    // Typed over the old text, or over blanks.
    if (!slot) slot.emplace();
    // The month is changed from here on: an ending signal while it is typed saves what has
    // been typed.
    calendar.view.changed = true;
    prompt.emplace(LinePurpose::Appointment, appointmentField(place.row, place.column),
                   slot->editable());
    // The editor can end as soon as it starts. The result is held in its own variable, so the
    // prompt can be closed before the result is used, and the typing is finished here.
    if (const std::optional<LineResult> typed = prompt->editor.start(con)) {
        prompt.reset();
        finishAppointment(con, calendar, *typed);
    }
}

void finishAppointment(Console& con, CalendarState& calendar, const LineResult& typed) {
    // After Enter, old text beyond the typed length is removed; an appointment typed to its full
    // 32 characters has nothing left to blank. The slot is sure to hold an appointment, as
    // beginAppointment put one there.
    if (typed.end == LineEnd::Enter) currentSlot(calendar)->blankFrom(typed.length);
    con.hideCursor();
    calendar.view.scheduleStale = true;
    // Set again so that the text counts as unsaved even if a save cleared the flag during typing.
    calendar.view.changed = true;
}

void finishMonthAnswer(const MonthDesk& desk, const LineResult& typed, const LineAnswer& answer) {
    const CalendarDate& selected = desk.calendar.view.selected;
    const MonthOfYear onView{.year = selected.year, .month = selected.month};
    // Without a choice the month on view stays. With one, the selected day is carried over and
    // limited to the new month's length.
    if (const std::optional<MonthOfYear> choice =
            endMonthAnswer(desk.row.con, onView, typed, answer)) {
        changeMonth(desk, choice->month, choice->year, selected.day);
    }
}

}  // namespace korvelda::calendar
