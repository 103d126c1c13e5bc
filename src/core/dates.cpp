#include "core/dates.hpp"

namespace korvelda {

const char monthNames[12][10] = {"January", "February", "March",     "April",
                                 "May",     "June",     "July",      "August",
                                 "September", "October", "November", "December"};

const char weekdayNames[7][11] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};

const char slotLabels[kSlotsPerDay][6] = {" 8:00", " 8:30", " 9:00", " 9:30", "10:00", "10:30",
                                          "11:00", "11:30", "12:00", "12:30", " 1:00", " 1:30",
                                          " 2:00", " 2:30", " 3:00", " 3:30", " 4:00", " 4:30",
                                          " 5:00", " 5:30", " 6:00", " 6:30"};

std::int16_t weekdayOf(int day, int month, int year) {
    int m = month, y = year;
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    // January and February count as months 13 and 14 of the year before; the month term
    // (3 (m + 1)) div 5 is the integer part of 0.6 (m + 1).
    const int s = 2 * m + day + (3 * (m + 1)) / 5 + y + y / 4 - y / 100 + y / 400 + 1;
    // s is positive for every date from year 1 on; outside, the remainder is still a weekday.
    return static_cast<std::int16_t>((s % 7 + 7) % 7);
}

std::int16_t daysInMonth(int month, int year) {
    MonthLengths lengths;
    lengths.setFebruaryFor(year);
    return lengths[month];
}

}  // namespace korvelda
