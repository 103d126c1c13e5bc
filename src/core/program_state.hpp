// The state shared by the subsystems. Integers are 16-bit signed as the system keeps them.
#pragma once
#include <cstdint>

#include "core/dates.hpp"

namespace korvelda {

// programMode values.
namespace mode {
constexpr std::int16_t MainMenu = 1;
constexpr std::int16_t Calendar = 2;
constexpr std::int16_t Time = 3;
constexpr std::int16_t Quit = 4;
constexpr std::int16_t SubApplication = 5;  // note pad or calculator in its own key loop
}  // namespace mode

constexpr std::int16_t kChimeOff = 3333;
constexpr std::int16_t kAlarmSpent = 2000;

// The appointment an alarm entry was set before, taken when it was set (the month on view
// may be another by the time it sounds): its slot, 1 to 22 (0: none), and its 32 text bytes.
struct AlarmAppointment {
    std::int16_t slot = 0;
    std::uint8_t text[32]{};
};

struct ProgramState {
    std::int16_t selDay = 0, selMonth = 0, selYear = 0;
    std::int16_t todayDay = 0, todayMonth = 0, todayYear = 0;
    std::int16_t selSlot = 0;
    std::int16_t weekdayScratch = 0;
    std::int16_t firstWeekday = 0;
    std::int16_t programMode = 0;
    std::int16_t scheduleStale = 0;
    std::int16_t appointmentsDirty = 0;
    // Days marked on the Print Calendar list; 1 while the search redraws the schedule,
    // 4 when the month prompt is left with Esc.
    std::int16_t printSelectionCount = 0;
    std::int16_t chimeInterval = 0;
    std::int16_t alarmTable[23]{};
    // Beside alarmTable, entry by entry; entry 0, the alarm set for a time, has none.
    AlarmAppointment alarmAppointments[23]{};
    std::int16_t alarmCount = 0;
    std::int16_t chimeSounded = 0;
    std::int16_t midnightHandled = 0;
    std::int16_t clockMessagePending = 0;
    std::int16_t previousDay = 0;
    std::int16_t dayHasAppointments[32]{};   // by day 1..31; 0 unused
    std::int16_t daySelectedForPrint[32]{};  // by day 1..31; 0 unused
    std::int16_t notePage = 0, noteLine = 0;
    MonthLengths monthLengths;
};

}  // namespace korvelda
