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
    return app.monthOnView.month.at(DayIndex::ofDayOfMonth(app.ps.selDay),
                                    SlotIndex::ofNumber(app.ps.selSlot));
}

// Takes the mark off the selected day, lets change() pick the new one, marks it and shows
// its heading and schedule.
template <typename Change>
void moveDay(App& app, Change change) {
    ProgramState& ps = app.ps;
    markDay(app, attr::Normal);
    ps.previousDay = ps.selDay;
    ps.selDay = static_cast<std::int16_t>(change(ps.selDay, ps.monthLengths[ps.selMonth]));
    markDay(app, attr::Reverse);
    showSelectedDateHeading(app);
}

// The month just made selMonth/selYear on screen: its appointments, grid, mark and day.
void showNewMonth(App& app) {
    ProgramState& ps = app.ps;
    loadMonth(app);
    ps.firstWeekday = weekdayOf(1, ps.selMonth, ps.selYear);
    drawMonthGrid(app);
    markDay(app, attr::Reverse);
    ps.scheduleStale = 1;
    showSelectedDateHeading(app);
}

// Leaves the month on view for month/year, day (limited to the new month's length). When
// the month cannot be saved nothing changes and row 8 says why until the next key. A month
// outside the calendar is refused with a beep, before anything is saved.
void changeMonth(App& app, int month, int year, int day) {
    ProgramState& ps = app.ps;
    if (!yearInCalendar(year)) {
        app.con.beep();
        return;
    }
    if (const std::optional<Error> error = leaveMonth(app)) {
        showRowEightMessage(app, error->message);
        return;
    }
    ps.selMonth = static_cast<std::int16_t>(month);
    ps.selYear = static_cast<std::int16_t>(year);
    ps.selSlot = 1;
    const int length = daysInMonth(month, year);
    ps.selDay = static_cast<std::int16_t>(day > length ? length : day);
    showNewMonth(app);
}

}  // namespace

void showCalendarLegend(App& app) {
    showLegend(app, "<F1> Last Month  <F3> Today    <F5> Search  <DEL> Delete  <CURSOR> Move Date",
               "<F2> Next Month  <F4> ? Month  <F10> Menu   <INS> Insert  <SPACEBAR> Move Hour");
}

void calendarKey(App& app, KeyCode key) {
    ProgramState& ps = app.ps;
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
            ++ps.selSlot;
            highlightCurrentSlot(app);
            break;
        case key::Ins:
            typeAppointment(app);
            ps.scheduleStale = 1;
            ps.appointmentsDirty = 1;
            break;
        case key::Del:
            eraseCurrentSlot(app);
            ps.appointmentsDirty = 1;
            break;
        case key::F1:
            if (ps.selMonth == 1) {
                changeMonth(app, 12, ps.selYear - 1, ps.selDay);
            } else {
                changeMonth(app, ps.selMonth - 1, ps.selYear, ps.selDay);
            }
            break;
        case key::F2:
            if (ps.selMonth == 12) {
                changeMonth(app, 1, ps.selYear + 1, ps.selDay);
            } else {
                changeMonth(app, ps.selMonth + 1, ps.selYear, ps.selDay);
            }
            break;
        case key::F3:
            changeMonth(app, ps.todayMonth, ps.todayYear, ps.todayDay);
            break;
        case key::F4:
            if (const std::optional<MonthChoice> choice = askScheduleMonth(app)) {
                changeMonth(app, choice->month, choice->year, ps.selDay);
            }
            break;
        case key::F5:
            searchAppointments(app);
            break;
        case key::F10:
            ps.programMode = mode::MainMenu;
            showMainMenuLegend(app);
            break;
        default:
            app.con.beep();
            break;
    }
}

void typeAppointment(App& app) {
    std::optional<Appointment>& slot = currentSlot(app);
    const SlotPlace place = slotPlace(app.ps.selSlot);
    // Typed over the old text, or over blanks.
    if (!slot) slot.emplace();
    // The month is changed from here on: an ending signal in a key wait below saves what
    // has been typed.
    app.ps.appointmentsDirty = 1;

    const LineResult typed =
        editLine(app, appointmentField(place.row, place.column), slot->editable());
    if (typed.end == LineEnd::Enter) slot->blankFrom(typed.length);
    app.ps.dayHasAppointments[app.ps.selDay] = 1;
    app.con.hideCursor();
}

void eraseCurrentSlot(App& app) {
    Console& con = app.con;
    ProgramState& ps = app.ps;
    currentSlot(app).reset();
    const SlotPlace place = slotPlace(ps.selSlot);
    con.setCursor(place.row, place.column);
    for (int k = 1; k <= kSlotTextLength; ++k) {
        con.setCursor(place.row, place.column + k - 1);
        con.consolePrint("%c", ' ');
    }
    if (app.monthOnView.month[DayIndex::ofDayOfMonth(ps.selDay)].hasAppointments()) return;
    ps.dayHasAppointments[ps.selDay] = 0;
}

}  // namespace korvelda::calendar
