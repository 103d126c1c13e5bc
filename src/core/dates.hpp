// Date arithmetic and the calendar's name tables. Weekdays run 0 = Sunday to 6 = Saturday.
// Dates are those of the proleptic Gregorian calendar, counted with <chrono>'s.
#pragma once
#include <chrono>
#include <compare>
#include <cstdint>

#include "core/month.hpp"

namespace korvelda {

// The calendar runs from January of year 1 to December 9999: no month outside is shown,
// and the clock's date is taken only inside it.
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;
constexpr bool yearInCalendar(int year) { return year >= kFirstYear && year <= kLastYear; }

// One month of the calendar; ordered chronologically.
struct MonthOfYear {
    int year = 1985, month = 1;
    friend auto operator<=>(const MonthOfYear&, const MonthOfYear&) = default;
};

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

// A date as a day of <chrono>'s calendar: days since 1970-01-01, for the years -32767 to
// 32767. A day past its month's end counts on into the next month.
constexpr std::chrono::sys_days calendarDay(int year, int month, int day) {
    return std::chrono::sys_days{std::chrono::year{year} / month / day};
}
// The date of a day of <chrono>'s calendar, for the years -32767 to 32767.
constexpr CalendarDate dateOf(std::chrono::sys_days day) {
    const std::chrono::year_month_day date{day};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

// Whether the month (1..12) and the day (1..its length) make a date of the year; years
// outside -32767 to 32767 have none.
bool isGregorianDate(int year, int month, int day);

// The weekday of a Gregorian date; right for every date of the calendar, and 0..6 for any
// arguments.
std::int16_t weekdayOf(int day, int month, int year);

// Characters of n (0 and above) written in decimal, as a heading prints a day or a year.
constexpr int decimalDigits(int n) {
    int digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
}

// Days of month m (1..12) in the given year (Gregorian leap years: every fourth year,
// except the centuries not divisible by 400).
std::int16_t daysInMonth(int month, int year);

// Days of each month, indexed 1..12 (0 unused); February is set for the year on view each
// time the month grid is drawn.
struct MonthLengths {
    std::int16_t days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    void setFebruaryFor(int year) { days[2] = daysInMonth(2, year); }
    std::int16_t operator[](int month) const { return days[month]; }
};

extern const char monthNames[12][10];
extern const char weekdayNames[7][11];
extern const char slotLabels[kSlotsPerDay][6];

}  // namespace korvelda
