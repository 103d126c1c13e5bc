// Date arithmetic and the calendar's name tables. Weekdays run 0 = Sunday to 6 = Saturday.
// Dates are those of the proleptic Gregorian calendar, counted with <chrono>'s.
#pragma once
#include <array>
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
int weekdayOf(int day, int month, int year);

// Characters of n (0 and above) written in decimal, as a heading prints a day or a year.
constexpr int decimalDigits(int n) {
    int digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
}

// Days of month m (1..12) in the given year (Gregorian leap years: every fourth year,
// except the centuries not divisible by 400).
int daysInMonth(int month, int year);

inline constexpr std::array<const char*, 12> monthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

inline constexpr std::array<const char*, 7> weekdayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The times of the 22 slots as the schedule panel labels them.
inline constexpr std::array<const char*, kSlotsPerDay> slotLabels = {
    " 8:00", " 8:30", " 9:00", " 9:30", "10:00", "10:30", "11:00", "11:30",
    "12:00", "12:30", " 1:00", " 1:30", " 2:00", " 2:30", " 3:00", " 3:30",
    " 4:00", " 4:30", " 5:00", " 5:30", " 6:00", " 6:30"};

}  // namespace korvelda
