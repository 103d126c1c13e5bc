// The month on view as the calendar keeps it between keys: the selected day (and with it the
// month), the bar's slot, whether the month has changed since it was loaded or saved, and the
// days marked on the Print Calendar list. Which days have appointments is the month's own
// (Day::hasAppointments).
#pragma once
#include <array>
#include <cstdint>

#include "core/dates.hpp"
#include "core/modes.hpp"
#include "core/month.hpp"

namespace korvelda {

struct CalendarView {
    CalendarDate selected{};  // the selected day of the month on view
    int slot = 1;             // the bar's slot, 1 (8:00) to 22 (6:30)
    // The schedule panel is to be drawn afresh the next time the selected day is shown.
    bool scheduleStale = true;
    // An appointment was typed or erased since the month was loaded or saved.
    bool changed = false;
    int previousDay = 0;  // the day a move in the month left, 0 before the first move
    // The days marked on the Print Calendar list, by DayIndex, and the day (1..31) at the
    // list's cursor.
    std::array<bool, kMaxDaysInMonth> markedForPrint{};
    int printListDay = 1;
};

// Calendar mode's search while it runs: the text typed, the day selected before it, and the
// place of the hit shown (day 1..31, slot 1..22, first character 1..32 of the appointment).
struct AppointmentSearch {
    std::array<std::uint8_t, kSlotTextLength + 1> text{};  // capitals for a to z, then a 0
    int length = 0;
    int keptDay = 0;
    int dayOnView = 0;  // the day this search last brought on view, 0 before the first hit
    int day = 1, slot = 1, character = 1;
};

}  // namespace korvelda
