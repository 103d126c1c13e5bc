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
void paintHit(Console& con, const Appointment& appointment, int s, int j, int length,
              std::uint8_t attribute) {
    const SlotPlace place = slotPlace(s);
    con.putAttrText(place.row, place.column + j - 1,
                    std::span(appointment.text())
                        .subspan(static_cast<std::size_t>(j - 1), static_cast<std::size_t>(length)),
                    attribute);
}

// "Continue search ? (Y/N) " on row 8, the cursor shown for the answer.
void askToContinue(Console& con) {
    con.setCursor(kPromptRow, kPromptColumn);
    con.clearToEndOfLine();
    con.setCursor(kPromptRow, kPromptColumn);
    con.write("Continue search ? (Y/N) ");
    con.showCursor();
}

// The search's place holds a hit: the text is there in an appointment.
bool atHit(const Month& month, const AppointmentSearch& search) {
    const std::optional<Appointment>& slot =
        month.at(DayIndex::ofDayOfMonth(search.day), SlotIndex::ofNumber(search.slot));
    return slot && windowMatches(*slot, search.character, search.text.data(), search.length);
}

// Moves the search's place on to the next hit from where it stands, in the order of days,
// slots and first characters; false when there is none. Appointments of days past the
// month's end (a 31st of April in the file) stay in the month and in the file, but are no
// day to show.
bool findHit(const Month& month, const CalendarDate& onView, AppointmentSearch& search) {
    const int lastDay = daysInMonth(onView.month, onView.year);
    for (; search.day <= lastDay; ++search.day, search.slot = 1) {
        for (; search.slot <= kSlotsPerDay; ++search.slot, search.character = 1) {
            // Windows start at 1 .. 32 - length, and always at 1.
            for (; search.character == 1 || search.character + search.length <= kSlotTextLength;
                 ++search.character) {
                if (atHit(month, search)) return true;
            }
        }
    }
    return false;
}

// The appointment of the search's place.
const Appointment& hitAppointment(const Month& month, const AppointmentSearch& search) {
    return *month.at(DayIndex::ofDayOfMonth(search.day), SlotIndex::ofNumber(search.slot));
}

// The hit at the search's place shown blinking (its day brought on view first), and the
// question whether to go on.
void showHit(Console& con, CalendarState& calendar) {
    AppointmentSearch& search = *calendar.search;
    CalendarView& view = calendar.view;
    if (search.day != search.dayOnView) {
        markDay(con, view, attr::Normal);
        view.selected.day = search.day;
        markDay(con, view, attr::Reverse);
        showSelectedDay(con, view, calendar.loaded.month, SlotBar::Hidden);
        search.dayOnView = search.day;
    }
    paintHit(con, hitAppointment(calendar.loaded.month, search), search.slot, search.character,
             search.length, attr::Blink);
    askToContinue(con);
}

// The search is over: the day selected before it is on view again.
void endSearch(Console& con, CalendarState& calendar) {
    CalendarView& view = calendar.view;
    const int keptDay = calendar.search->keptDay;
    calendar.search.reset();
    con.setCursor(kPromptRow, kPromptColumn);
    con.clearToEndOfLine();
    markDay(con, view, attr::Normal);
    view.selected.day = keptDay;
    markDay(con, view, attr::Reverse);
    con.hideCursor();
    showSelectedDay(con, view, calendar.loaded.month, SlotBar::Hidden);
    refreshSchedulePanel(con, view, calendar.loaded.month, SlotBar::Shown);
    highlightCurrentSlot(con, view, calendar.loaded.month);
}

// The next hit from the search's place shown, or the search ended when there is none.
SearchStep showNextHit(Console& con, CalendarState& calendar) {
    if (findHit(calendar.loaded.month, calendar.view.selected, *calendar.search)) {
        showHit(con, calendar);
        return SearchStep::Asking;
    }
    endSearch(con, calendar);
    return SearchStep::Ended;
}

}  // namespace

static_assert(kSearchField.room + 1 <= std::tuple_size_v<decltype(AppointmentSearch::text)>,
              "the search's text holds the field and its end");

void beginSearch(Console& con, CalendarState& calendar, std::optional<LinePrompt>& prompt) {
    calendar.search.emplace();
    calendar.search->keptDay = calendar.view.selected.day;
    con.setCursor(kPromptRow, kPromptColumn);
    con.clearToEndOfLine();
    con.write("Search for: ");
    prompt.emplace(LinePurpose::SearchText, kSearchField,
                   std::span(calendar.search->text.data(), kMaxText));
    prompt->editor.start(con);  // room for 32 characters: it cannot end at once
}

SearchStep finishSearchText(Console& con, CalendarState& calendar, const LineResult& typed) {
    if (typed.end == LineEnd::Esc) {
        endSearch(con, calendar);
        return SearchStep::Ended;
    }
    AppointmentSearch& search = *calendar.search;
    search.text[static_cast<std::size_t>(typed.length)] = 0;
    search.length = typed.length;
    con.hideCursor();
    return showNextHit(con, calendar);
}

SearchStep continueSearchKey(Console& con, CalendarState& calendar, KeyCode key) {
    const std::uint8_t answer = capital(key);
    con.hideCursor();
    if (answer == 'N') {
        endSearch(con, calendar);
        return SearchStep::Ended;
    }
    if (answer == 'Y') {
        AppointmentSearch& search = *calendar.search;
        paintHit(con, hitAppointment(calendar.loaded.month, search), search.slot, search.character,
                 search.length, attr::Normal);
        ++search.character;
        return showNextHit(con, calendar);
    }
    askToContinue(con);  // asked again
    return SearchStep::Asking;
}

}  // namespace korvelda::calendar
