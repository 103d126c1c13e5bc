#include "core/dates.hpp"

namespace korvelda {

bool isGregorianDate(int year, int month, int day) {
    // <chrono> keeps a year in 16 bits, a month and a day in a byte each: a value outside
    // their ranges would wrap into one.
    const bool inRange = year >= static_cast<int>(std::chrono::year::min()) &&
                         year <= static_cast<int>(std::chrono::year::max()) && month >= 1 &&
                         month <= 12 && day >= 1 && day <= 31;
    return inRange && (std::chrono::year{year} / month / day).ok();
}

int weekdayOf(int day, int month, int year) {
    // For any arguments the day count is some day, and its weekday one of the seven.
    const std::chrono::weekday weekday{calendarDay(year, month, day)};
    return static_cast<int>(weekday.c_encoding());
}

int daysInMonth(int month, int year) {
    const std::chrono::year_month_day_last last{
        std::chrono::year{year},
        std::chrono::month_day_last{std::chrono::month{static_cast<unsigned>(month)}}};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

}  // namespace korvelda
