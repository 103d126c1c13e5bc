// The month on view as the calendar keeps it between keys: the selected day (and with it the
// month), the bar's slot, whether the month has changed since it was loaded or saved, and the
// days marked on the Print Calendar list. Which days have appointments is the month's own
// (Day::hasAppointments).
#pragma once
#include <array>
#include <cstdint>

#include "core/dates.hpp"
#include "core/month.hpp"

namespace korvelda {

// Which key handler the main loop hands its keys to.
enum class ProgramMode : std::uint8_t {
    MainMenu = 1,
    Calendar = 2,
    Time = 3,
    Quit = 4,
    SubApplication = 5,  // note pad or calculator in its own key loop
};
// The modes spelled mode::Calendar, as every handler names them.
namespace mode {
using enum ProgramMode;
}  // namespace mode

struct CalendarView {
    CalendarDate selected{};  // the selected day of the month on view
    int slot = 1;             // the bar's slot, 1 (8:00) to 22 (6:30)
    // The schedule panel is to be drawn afresh the next time the selected day is shown.
    bool scheduleStale = true;
    // An appointment was typed or erased since the month was loaded or saved.
    bool changed = false;
    int previousDay = 0;  // the day a move in the month left, 0 before the first move
    // The days marked on the Print Calendar list, by DayIndex.
    std::array<bool, kMaxDaysInMonth> markedForPrint{};
};

}  // namespace korvelda
