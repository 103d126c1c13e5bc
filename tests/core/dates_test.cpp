/*
 * Checks the date functions against weekdays written out by hand, the C library's calendar and a
 * day count the tests keep themselves. Weekdays run from 0 for Sunday to 6 for Saturday, and the
 * same number indexes the weekday names. Input beyond the calendar is covered too: a clock's date
 * is moved to the nearest end, an impossible date is refused. Mind the argument order: weekdayOf
 * takes the day first, dateInCalendar and isGregorianDate the year.
 */
#include "core/dates.hpp"

#include <gtest/gtest.h>
#include <time.h>

#include <cstring>

namespace korvelda {
namespace {

TEST(Dates, WeekdayOfKnownDates) {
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
                // tm counts years from 1900 and months from 0. timegm reads the fields as UTC,
                // whatever the machine's time zone, and fills in tm_wday.
                tm t{};
                t.tm_year = year - 1900;
                t.tm_mon = month - 1;
                t.tm_mday = day;
                t.tm_hour = 12;
                ::timegm(&t);
                ASSERT_EQ(weekdayOf(day, month, year), t.tm_wday)
                    << year << "-" << month << "-" << day;
            }
        }
    }
}

// The ends of the calendar and the dates around the Gregorian reform, as the proleptic
// Gregorian calendar gives them.
TEST(Dates, WeekdayOfAtTheEndsOfTheCalendar) {
    struct Case {
        int day, month, year, weekday;
    };
    const Case cases[] = {
        {1, 1, 1, 1},      {31, 12, 1, 1},   {29, 2, 4, 0},   {1, 3, 100, 1},
        {15, 10, 1582, 5}, {14, 9, 1752, 4}, {1, 1, 9999, 5}, {31, 12, 9999, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(weekdayOf(c.day, c.month, c.year), c.weekday)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

// Every day of the calendar, year 1 to 9999, against a count of the days kept here from
// January 1 of year 1, a Monday, with the month lengths and the leap rule written out.
TEST(Dates, WeekdayOfMatchesTheDayCountForEveryDayOfTheCalendar) {
    const int lengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int weekday = 1;
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        for (int month = 1; month <= 12; ++month) {
            const int length = lengths[month] + (month == 2 && leap ? 1 : 0);
            ASSERT_EQ(daysInMonth(month, year), length) << year << "-" << month;
            for (int day = 1; day <= length; ++day) {
                ASSERT_EQ(weekdayOf(day, month, year), weekday)
                    << year << "-" << month << "-" << day;
                // Runs on across months and years without a reset; Saturday, 6, is followed by (6
                // + 1) % 7 = 0, Sunday.
                weekday = (weekday + 1) % 7;
            }
        }
    }
}

// Whatever a caller passes, the result indexes the weekday names.
TEST(Dates, WeekdayOfOutsideTheCalendarIsStillAWeekday) {
    // The years run from -32768, the lowest 16-bit value, to -79. In C++ the remainder of a
    // negative number is negative or zero, so the lower bound matters as much as the upper.
    for (int year = -32768; year <= 0; year += 97) {
        for (int month = 1; month <= 12; ++month) {
            const int w =
                weekdayOf(1, static_cast<std::int16_t>(month), static_cast<std::int16_t>(year));
            ASSERT_TRUE(w >= 0 && w <= 6) << year << "-" << month << ": " << w;
        }
    }
}

TEST(Dates, TheClocksDateIsTakenInsideTheCalendar) {
    struct Case {
        int year, month, day;
        CalendarDate expected;
    };
    // Outside years 1 to 9999 the month and day are replaced as well: July 4 of 40000 becomes
    // December 31 of 9999.
    const Case cases[] = {
        {1, 1, 1, {1, 1, 1}},          {9999, 12, 31, {9999, 12, 31}}, {1985, 6, 15, {1985, 6, 15}},
        {10000, 1, 1, {9999, 12, 31}}, {40000, 7, 4, {9999, 12, 31}},  {0, 12, 31, {1, 1, 1}},
        {-5, 3, 3, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dateInCalendar(c.year, c.month, c.day), c.expected) << c.year;
        EXPECT_EQ(yearInCalendar(c.year), c.expected.year == c.year) << c.year;
    }
}

// A month, a day and a year out of range are no date, and never wrap into one.
TEST(Dates, GregorianDates) {
    struct Case {
        int year, month, day;
        bool valid;
    };
    // 257 and -255 would both become 1 if cut to 8 bits, as would 65537 if cut to 16. Years are
    // accepted from -32767 to 32767, and year 0 is a leap year because 400 divides it.
    const Case cases[] = {
        {2024, 2, 29, true},   {2023, 2, 29, false}, {1900, 2, 29, false},  {2000, 2, 29, true},
        {0, 2, 29, true},      {2026, 4, 31, false}, {2026, 12, 31, true},  {2026, 1, 1, true},
        {2026, 0, 1, false},   {2026, 13, 1, false}, {2026, 257, 1, false}, {2026, -255, 1, false},
        {2026, 1, 0, false},   {2026, 1, 32, false}, {2026, 1, 257, false}, {2026, 1, -255, false},
        {32767, 12, 31, true}, {-32767, 1, 1, true}, {32768, 1, 1, false},  {65537, 1, 1, false},
        {-32768, 1, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isGregorianDate(c.year, c.month, c.day), c.valid)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(Dates, GregorianLeapYears) {
    struct Case {
        int year, february;
    };
    // 1900 and 2100 divide by 100 but not by 400, so they stay at 28 days; 2000 divides by 400 and
    // gets 29.
    const Case cases[] = {{1900, 28}, {1984, 29}, {1985, 28}, {2000, 29}, {2100, 28}, {2024, 29}};
    for (const Case& c : cases) EXPECT_EQ(daysInMonth(2, c.year), c.february) << c.year;
}

TEST(Dates, NameTables) {
    EXPECT_STREQ(monthNames[8], "September");
    EXPECT_STREQ(weekdayNames[3], "Wednesday");
    // Slots are half hours from 8:00 on a 12-hour clock, padded to five characters: slot 21 is
    // 10.5 hours later, 18:30, labelled " 6:30".
    EXPECT_STREQ(slotLabels[0], " 8:00");
    EXPECT_STREQ(slotLabels[8], "12:00");
    EXPECT_STREQ(slotLabels[21], " 6:30");
}

}  // namespace
}  // namespace korvelda
