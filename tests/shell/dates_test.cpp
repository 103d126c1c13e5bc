/*
 * Pins the calendar arithmetic and the name tables to known values, and checks the weekday
 * calculation against the C library across two centuries. The tests share no state.
 */
#include "calendar/dates.hpp"

#include <gtest/gtest.h>
#include <time.h>

#include <cstring>

namespace korvelda {
namespace {

TEST(Dates, WeekdayOfKnownDates) {
    // Weekdays count from 0 for Sunday, as tm_wday does: 1 January 1985 was a Tuesday, so 2.
    EXPECT_EQ(weekdayOf(1, 1, 1985), 2);
    EXPECT_EQ(weekdayOf(1, 5, 1985), 3);
    EXPECT_EQ(weekdayOf(1, 9, 1985), 0);
    EXPECT_EQ(weekdayOf(1, 1, 2000), 6);
    EXPECT_EQ(weekdayOf(29, 2, 2000), 2);
    EXPECT_EQ(weekdayOf(1, 3, 1900), 4);
}

// Every day 1900-2100 against the C library's calendar.
TEST(Dates, WeekdayOfMatchesTheCLibraryForEveryDay1900To2100) {
    for (int year = 1900; year <= 2100; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= daysInMonth(month, year); ++day) {
                tm t{};
                t.tm_year = year - 1900;
                t.tm_mon = month - 1;
                t.tm_mday = day;
                // timegm works in UTC, so no time zone or clock change can move the date, and it
                // fills in tm_wday.
                t.tm_hour = 12;
                ::timegm(&t);
                ASSERT_EQ(weekdayOf(day, month, year), t.tm_wday) << year << "-" << month << "-" << day;
            }
        }
    }
}

TEST(Dates, GregorianLeapYears) {
    struct Case {
        int year, february;
    };
    const Case cases[] = {{1900, 28}, {1984, 29}, {1985, 28}, {2000, 29}, {2100, 28}, {2024, 29}};
    for (const Case& c : cases) EXPECT_EQ(daysInMonth(2, c.year), c.february) << c.year;
    MonthLengths lengths;
    // The table is indexed by month number and keeps its state, so a leap year's 29 must be taken
    // back for 1985.
    lengths.setFebruaryFor(1984);
    EXPECT_EQ(lengths[2], 29);
    lengths.setFebruaryFor(1985);
    EXPECT_EQ(lengths[2], 28);
}

TEST(Dates, NameTables) {
    EXPECT_STREQ(monthNames[8], "September");
    EXPECT_STREQ(weekdayNames[3], "Wednesday");
    // Slots are half hours from 8:00: slot 21 is 630 minutes later, 18:30, shown on a 12-hour
    // clock.
    EXPECT_STREQ(slotLabels[0], " 8:00");
    EXPECT_STREQ(slotLabels[8], "12:00");
    EXPECT_STREQ(slotLabels[21], " 6:30");
}

}  // namespace
}  // namespace korvelda
