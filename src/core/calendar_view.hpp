// What the calendar owns between keys: the month on view with its file, how it stands on the
// screen (the selected day and with it the month, the bar's slot, whether the month has
// changed since it was loaded or saved, the days marked on the Print Calendar list), and the
// search while it runs. Which days have appointments is the month's own
// (Day::hasAppointments).
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "core/dates.hpp"
#include "core/modes.hpp"
#include "core/month.hpp"
#include "core/month_store.hpp"

namespace korvelda {

struct CalendarView {
    CalendarDate selected{};  // the selected day of the month on view
    int slot = 1;             // the bar's slot, 1 (8:00) to 22 (6:30)
    // The schedule panel is to be drawn afresh the next time the selected day is shown.
    bool scheduleStale = true;
    // An appointment was typed or erased since the month was loaded or saved.
    bool changed = false;
    // The day (1..31) a move in the month left; none before the first move.
    std::optional<int> previousDay;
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

// The calendar's state, held by the App as one value.
struct CalendarState {
    CalendarView view;
    // The month on view (the selected day's month) as it stands in memory, with the file it
    // came from.
    LoadedMonth loaded;
    // loaded's month as it was loaded or last saved, before the edits since: what a save
    // merges against when another program (an import, a sync) saved the file meanwhile.
    Month asLoaded;
    // Calendar mode's search while it runs.
    std::optional<AppointmentSearch> search;
};

}  // namespace korvelda
