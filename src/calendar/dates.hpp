// Date arithmetic and the calendar's name tables. Weekdays run 0 = Sunday to 6 = Saturday.
#pragma once
#include <cstdint>

namespace korvelda {

// The weekday of a Gregorian date.
std::int16_t weekdayOf(std::int16_t day, std::int16_t month, std::int16_t year);

// Gregorian leap years: every fourth year, except centuries not divisible by 400.
constexpr bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days of month m (1..12) in the given year.
std::int16_t daysInMonth(int month, int year);

// Days of each month, indexed 1..12 (0 unused); February is set for the year on view each
// time the month grid is drawn.
struct MonthLengths {
    std::int16_t days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    void setFebruaryFor(int year) { days[2] = isLeapYear(year) ? 29 : 28; }
    std::int16_t operator[](int month) const { return days[month]; }
};

extern const char monthNames[12][10];
extern const char weekdayNames[7][11];
extern const char slotLabels[22][6];

}  // namespace korvelda
