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

std::optional<Appointment>& currentSlot(App& app) {
    return app.calendar.loaded.month.at(DayIndex::ofDayOfMonth(app.calendar.view.selected.day),
                                        SlotIndex::ofNumber(app.calendar.view.slot));
}

// Takes the mark off the selected day, lets change() pick the new one, marks it and shows
// its heading and schedule.
template <typename Change>
void moveDay(App& app, Change change) {
    CalendarView& view = app.calendar.view;
    markDay(app.con, app.calendar.view, attr::Normal);
    view.previousDay = view.selected.day;
    view.selected.day =
        change(view.selected.day, daysInMonth(view.selected.month, view.selected.year));
    markDay(app.con, app.calendar.view, attr::Reverse);
    showSelectedDay(app.con, app.calendar.view, app.calendar.loaded.month);
}

// The selected day's month just chosen, on screen: its appointments, grid, mark and day.
void showNewMonth(App& app) {
    CalendarView& view = app.calendar.view;
    loadMonth(app.calendar, app.months, app.clock);
    drawMonthGrid(app.con, app.calendar.view);
    markDay(app.con, app.calendar.view, attr::Reverse);
    view.scheduleStale = true;
    showSelectedDay(app.con, app.calendar.view, app.calendar.loaded.month);
}

// Leaves the month on view for month/year, day (limited to the new month's length). When
// the month cannot be saved nothing changes and row 8 says why until the next key. A month
// outside the calendar is refused with a beep, before anything is saved.
void changeMonth(App& app, int month, int year, int day) {
    CalendarView& view = app.calendar.view;
    if (!yearInCalendar(year)) {
        app.con.beep();
        return;
    }
    if (const std::optional<Error> error = leaveMonth(app.calendar, app.months, app.clock, app.config.writeLock)) {
        showRowEightMessage(app, error->message);
        return;
    }
    view.selected.month = month;
    view.selected.year = year;
    view.slot = 1;
    const int length = daysInMonth(month, year);
    view.selected.day = day > length ? length : day;
    showNewMonth(app);
}

}  // namespace

void showCalendarLegend(Console& con) {
    showLegend(con, "<F1> Last Month  <F3> Today    <F5> Search  <DEL> Delete  <CURSOR> Move Date",
               "<F2> Next Month  <F4> ? Month  <F10> Menu   <INS> Insert  <SPACEBAR> Move Hour");
}

void calendarKey(App& app, KeyCode key) {
    CalendarView& view = app.calendar.view;
    switch (key) {
        case key::Right:
            moveDay(app, [](int d, int length) { return d + 1 > length ? 1 : d + 1; });
            break;
        case key::Left:
            moveDay(app, [](int d, int length) { return d - 1 < 1 ? length : d - 1; });
            break;
        case key::Up:
            // Below day 1: the last day of the month on the same weekday.
            moveDay(app, [](int d, int length) {
                if (d - 7 >= 1) return d - 7;
                while (d + 7 <= length) d += 7;
                return d;
            });
            break;
        case key::Down:
            // Past the month's end: the first day of the month on the same weekday.
            moveDay(app,
                    [](int d, int length) { return d + 7 <= length ? d + 7 : (d - 1) % 7 + 1; });
            break;
        case key::Space:
            view.slot = view.slot == kSlotsPerDay ? 1 : view.slot + 1;
            highlightCurrentSlot(app.con, app.calendar.view, app.calendar.loaded.month);
            break;
        case key::Ins:
            beginAppointment(app);
            break;
        case key::Del:
            eraseCurrentSlot(app);
            view.changed = true;
            break;
        case key::F1:
            if (view.selected.month == 1) {
                changeMonth(app, 12, view.selected.year - 1, view.selected.day);
            } else {
                changeMonth(app, view.selected.month - 1, view.selected.year, view.selected.day);
            }
            break;
        case key::F2:
            if (view.selected.month == 12) {
                changeMonth(app, 1, view.selected.year + 1, view.selected.day);
            } else {
                changeMonth(app, view.selected.month + 1, view.selected.year, view.selected.day);
            }
            break;
        case key::F3:
            changeMonth(app, app.clockState.today.month, app.clockState.today.year,
                        app.clockState.today.day);
            break;
        case key::F4:
            beginMonthAnswer(app);
            break;
        case key::F5:
            beginSearch(app);
            break;
        case key::F10:
            app.mode = mode::MainMenu;
            showMainMenuLegend(app.con);
            break;
        default:
            app.con.beep();
            break;
    }
}

void beginAppointment(App& app) {
    std::optional<Appointment>& slot = currentSlot(app);
    const SlotPlace place = slotPlace(app.calendar.view.slot);
    // Typed over the old text, or over blanks.
    if (!slot) slot.emplace();
    // The month is changed from here on: an ending signal while it is typed saves what has
    // been typed.
    app.calendar.view.changed = true;
    app.linePrompt.emplace(LinePurpose::Appointment, appointmentField(place.row, place.column),
                           slot->editable());
    if (const std::optional<LineResult> typed = app.linePrompt->editor.start(app)) {
        app.linePrompt.reset();
        finishAppointment(app, *typed);
    }
}

void finishAppointment(App& app, const LineResult& typed) {
    if (typed.end == LineEnd::Enter) currentSlot(app)->blankFrom(typed.length);
    app.con.hideCursor();
    app.calendar.view.scheduleStale = true;
    app.calendar.view.changed = true;
}

void finishMonthAnswer(App& app, const LineResult& typed, const LineAnswer& answer) {
    const MonthChoice onView{app.calendar.view.selected.month, app.calendar.view.selected.year};
    if (const std::optional<MonthChoice> choice = endMonthAnswer(app.con, onView, typed, answer)) {
        changeMonth(app, choice->month, choice->year, app.calendar.view.selected.day);
    }
}

void eraseCurrentSlot(App& app) {
    Console& con = app.con;
    CalendarView& view = app.calendar.view;
    currentSlot(app).reset();
    const SlotPlace place = slotPlace(view.slot);
    con.setCursor(place.row, place.column);
    for (int k = 1; k <= kSlotTextLength; ++k) {
        con.setCursor(place.row, place.column + k - 1);
        con.writeChar(' ');
    }
}

}  // namespace korvelda::calendar
