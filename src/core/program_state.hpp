// The state of the month on view and of the mode the main loop serves.
#pragma once
#include <cstdint>

#include "core/dates.hpp"
#include "core/month.hpp"

namespace korvelda {

// Which key handler the main loop hands its keys to.
enum class ProgramMode : std::int16_t {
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

// A flag for each day 1..31 of the month on view; 0 unused.
using DayFlags = std::int16_t[kMaxDaysInMonth + 1];

struct ProgramState {
    std::int16_t selDay = 0, selMonth = 0, selYear = 0;
    std::int16_t selSlot = 0;
    ProgramMode programMode{};
    std::int16_t scheduleStale = 0;
    std::int16_t appointmentsDirty = 0;
    // Days marked on the Print Calendar list, counted down as they are printed.
    std::int16_t printSelectionCount = 0;
    std::int16_t previousDay = 0;
    DayFlags dayHasAppointments{};
    DayFlags daySelectedForPrint{};
};

}  // namespace korvelda
