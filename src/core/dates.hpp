// Date arithmetic and the calendar's name tables. Weekdays run 0 = Sunday to 6 = Saturday.
#pragma once
#include <cstdint>

#include "core/appointment_table.hpp"

namespace korvelda {

// The calendar runs from January of year 1 to December 9999: no month outside is shown,
// and the clock's date is taken only inside it.
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;
constexpr bool yearInCalendar(int year) { return year >= kFirstYear && year <= kLastYear; }

struct CalendarDate {
    int year, month, day;
    bool operator==(const CalendarDate&) const = default;
};

// The clock's date as the calendar takes it: a date before the calendar's first day is
// January 1 of year 1, one after its last day December 31, 9999.
constexpr CalendarDate dateInCalendar(int year, int month, int day) {
    if (year < kFirstYear) return {kFirstYear, 1, 1};
    if (year > kLastYear) return {kLastYear, 12, 31};
    return {year, month, day};
}

// The weekday of a Gregorian date; right for every date of the calendar, and 0..6 for any
// arguments.
std::int16_t weekdayOf(int day, int month, int year);

// Gregorian leap years: every fourth year, except centuries not divisible by 400.
constexpr bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Characters of n (0 and above) written in decimal, as a heading prints a day or a year.
constexpr int decimalDigits(int n) {
    int digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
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
extern const char slotLabels[kSlotsPerDay][6];

}  // namespace korvelda
