#include "calendar/appointment_search.hpp"

#include <array>

#include "calendar/month_view.hpp"
#include "calendar/schedule_panel.hpp"
#include "core/app.hpp"
#include "core/dates.hpp"

namespace korvelda::calendar {

namespace {

constexpr int kMaxText = kSearchField.room;

std::uint8_t capital(std::uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

// Reads the search text into text (capitals for a to z). False when Esc ended it.
bool readSearchText(App& app, std::array<std::uint8_t, kMaxText + 1>& text, int& length) {
    Console& con = app.con;
    con.setCursor(kPromptRow, kPromptColumn);
    con.clearToEndOfLine();
    con.write("Search for: ");
    const LineResult typed = editLine(app, kSearchField, std::span(text.data(), kMaxText));
    if (typed.end == LineEnd::Esc) return false;
    text[static_cast<std::size_t>(typed.length)] = 0;
    length = typed.length;
    con.hideCursor();
    return true;
}

// Whether the characters j .. j + length - 1 (from 1) of the appointment are the text.
bool windowMatches(const Appointment& appointment, int j, const std::uint8_t* text, int length) {
    const std::size_t from = static_cast<std::size_t>(j - 1);
    for (int k = 0; k < length; ++k) {
        if (capital(appointment.text()[from + static_cast<std::size_t>(k)]) != text[k]) {
            return false;
        }
    }
    return true;
}

// Writes the characters j .. j + length - 1 (from 1) of the appointment in slot s of the day
// on view with attribute.
void paintHit(App& app, const Appointment& appointment, int s, int j, int length,
              std::uint8_t attribute) {
    const SlotPlace place = slotPlace(s);
    app.con.putAttrText(
        place.row, place.column + j - 1,
        std::span(appointment.text())
            .subspan(static_cast<std::size_t>(j - 1), static_cast<std::size_t>(length)),
        attribute);
}

// "Continue search ? (Y/N) " until Y or N; true for Y.
bool askToContinue(App& app) {
    Console& con = app.con;
    for (;;) {
        con.setCursor(kPromptRow, kPromptColumn);
        con.clearToEndOfLine();
        con.setCursor(kPromptRow, kPromptColumn);
        con.write("Continue search ? (Y/N) ");
        con.showCursor();
        const std::uint8_t answer = capital(con.readKey());
        con.hideCursor();
        if (answer == 'Y') return true;
        if (answer == 'N') return false;
    }
}

// Shows each hit of the text in the appointment of day, slot s; false when the user said N.
bool showSlotHits(App& app, const Appointment& appointment, int day, int s,
                  const std::uint8_t* text, int length, int& dayOnView) {
    CalendarView& view = app.view;
    // Windows start at 1 .. 32 - length, and always at 1.
    for (int j = 1; j == 1 || j + length <= kSlotTextLength; ++j) {
        if (!windowMatches(appointment, j, text, length)) continue;
        if (day != dayOnView) {
            markDay(app.con, app.view, attr::Normal);
            view.selected.day = day;
            markDay(app.con, app.view, attr::Reverse);
            showSelectedDay(app.con, app.view, app.monthOnView.month, SlotBar::Hidden);
            dayOnView = day;
        }
        paintHit(app, appointment, s, j, length, attr::Blink);
        if (!askToContinue(app)) return false;
        paintHit(app, appointment, s, j, length, attr::Normal);
    }
    return true;
}

// Walks the month's appointments; false when the user said N.
bool showHits(App& app, const std::uint8_t* text, int length) {
    int dayOnView = 0;  // the day this search last brought on view
    // Appointments of days past the month's end (a 31st of April in the file) stay in the
    // month and in the file, but are no day to show.
    const int lastDay = daysInMonth(app.view.selected.month, app.view.selected.year);
    for (int day = 1; day <= lastDay; ++day) {
        for (int s = 1; s <= kSlotsPerDay; ++s) {
            const std::optional<Appointment>& slot =
                app.monthOnView.month.at(DayIndex::ofDayOfMonth(day), SlotIndex::ofNumber(s));
            if (slot && !showSlotHits(app, *slot, day, s, text, length, dayOnView)) return false;
        }
    }
    return true;
}

}  // namespace

void searchAppointments(App& app) {
    Console& con = app.con;
    CalendarView& view = app.view;
    const int keptDay = view.selected.day;
    std::array<std::uint8_t, kMaxText + 1> text{};
    int length = 0;
    if (readSearchText(app, text, length)) showHits(app, text.data(), length);

    con.setCursor(kPromptRow, kPromptColumn);
    con.clearToEndOfLine();
    markDay(app.con, app.view, attr::Normal);
    view.selected.day = keptDay;
    markDay(app.con, app.view, attr::Reverse);
    con.hideCursor();
    showSelectedDay(app.con, app.view, app.monthOnView.month, SlotBar::Hidden);
    refreshSchedulePanel(app.con, app.view, app.monthOnView.month, SlotBar::Shown);
    highlightCurrentSlot(app.con, app.view, app.monthOnView.month);
}

}  // namespace korvelda::calendar
