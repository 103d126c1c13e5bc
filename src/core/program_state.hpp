// The state shared by the subsystems. Integers are 16-bit signed as the system keeps them.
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

constexpr std::int16_t kChimeOff = 3333;
constexpr std::int16_t kAlarmSpent = 2000;

// The appointment an alarm entry was set before, taken when it was set (the month on view
// may be another by the time it sounds): its slot, 1 to 22 (0: none), and its 32 text bytes.
struct AlarmAppointment {
    std::int16_t slot = 0;
    std::uint8_t text[kSlotTextLength]{};
};

struct ProgramState {
    std::int16_t selDay = 0, selMonth = 0, selYear = 0;
    std::int16_t todayDay = 0, todayMonth = 0, todayYear = 0;
    std::int16_t selSlot = 0;
    std::int16_t weekdayScratch = 0;
    std::int16_t firstWeekday = 0;
    ProgramMode programMode{};
    std::int16_t scheduleStale = 0;
    std::int16_t appointmentsDirty = 0;
    // Days marked on the Print Calendar list, counted down as they are printed.
    std::int16_t printSelectionCount = 0;
    std::int16_t chimeInterval = 0;
    // Entry 0 the alarm set for a time; entries 1 to alarmCount the appointment alarms, at
    // most one for each slot of the day.
    std::int16_t alarmTable[kSlotsPerDay + 1]{};
    // Beside alarmTable, entry by entry; entry 0, the alarm set for a time, has none.
    AlarmAppointment alarmAppointments[kSlotsPerDay + 1]{};
    std::int16_t alarmCount = 0;
    std::int16_t chimeSounded = 0;
    std::int16_t midnightHandled = 0;
    std::int16_t clockMessagePending = 0;
    std::int16_t previousDay = 0;
    DayFlags dayHasAppointments{};
    DayFlags daySelectedForPrint{};
    std::int16_t notePage = 0, noteLine = 0;
    MonthLengths monthLengths;
};

}  // namespace korvelda
