// The TODAY box and its running 12-hour clock.
//
// The painters take the console and the date they show, and change no state.
#pragma once
#include <array>
#include <string_view>

#include "core/console.hpp"
#include "core/dates.hpp"

namespace korvelda::clock {

// The time as the clock shows it: HH:MM:SS in 12-hour form (a blank for a leading 0 of the
// hour) and "AM" or "PM".
struct ShownTime {
    std::array<char, 8> time{};
    std::string_view suffix = "AM";
    std::string_view text() const { return {time.data(), time.size()}; }
};

// Turns the HH:MM:SS of formatClockTime (a space for a leading 0) into the 12-hour form
// in place: hour 0 reads 12 AM, 1 to 9 a space and the digit, 12 to 23 PM. Minutes and
// seconds stay. suffix becomes "AM" or "PM".
void toTwelveHour(std::array<char, 8>& time, std::string_view& suffix);
// The clock at (5, 45). Gives the time it showed.
ShownTime showClock(Console& con);
// The long form, "It is now" and the time, on row 8 from column 25 (the rest of the row
// cleared; row 5 untouched), as an alarm or the chime announces it. Gives the time it showed.
ShownTime showLongClock(Console& con);
// The box's frame at rows 0 to 6, columns 40 to 62, then today's date and the clock
// (showTodayDate).
void drawTodayBox(Console& con, const CalendarDate& today);
// Today's weekday and date inside the box, then the clock.
void showTodayDate(Console& con, const CalendarDate& today);

}  // namespace korvelda::clock
