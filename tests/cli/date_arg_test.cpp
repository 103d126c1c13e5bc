/*
 * Feeds tables of argument strings to the date parsers and compares the results, with std::nullopt
 * standing for a refused text. The parsers cover full dates, day counts, months, and days counted
 * from a given today; nextDay is tested on dates directly. No case reads the real clock, so today
 * is a plain value in the table where it matters. A failing row prints its input, which identifies
 * it within the loop.
 */
#include "cli/date_arg.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace korvelda::cli {
namespace {

// The place of the four-digit year tells the styles apart: last means month-day-year, first means
// year-month-day. Both "01-03-1985" and "1985-01-03" therefore give January 3rd.
TEST(DateArgument, BothStylesAndTheirLimits) {
    struct Case {
        const char* text;
        std::optional<Date> date;
    };
    const Case cases[] = {
        {"01-03-1985", Date{1985, 1, 3}},
        {"1985-01-03", Date{1985, 1, 3}},
        {"1-3-1985", Date{1985, 1, 3}},  // one-digit month and day in either style
        {"2026-1-5", Date{2026, 1, 5}},
        {"12-31-9999", Date{9999, 12, 31}},
        {"0001-01-01", Date{1, 1, 1}},
        {"02-29-2000", Date{2000, 2, 29}},  // Gregorian: 2000 is a leap year ...
        {"02-29-1900", std::nullopt},       // ... 1900 is not
        {"02-29-2024", Date{2024, 2, 29}},
        {"02-29-2023", std::nullopt},
        {"04-31-2026", std::nullopt},
        {"13-01-2026", std::nullopt},
        {"00-10-2026", std::nullopt},
        {"01-00-2026", std::nullopt},
        {"2026-13-01", std::nullopt},
        {"01-01-0000", std::nullopt},  // year 0 and 10000 lie outside the calendar
        {"0000-01-01", std::nullopt},
        {"01-01-10000", std::nullopt},
        {"10000-01-01", std::nullopt},
        {"01-01-85", std::nullopt},  // two-digit years are not guessed at
        {"85-01-01", std::nullopt},
        {"001-01-1985", std::nullopt},
        {"01/03/1985", std::nullopt},
        {"01-03-1985-", std::nullopt},
        {"01--1985", std::nullopt},
        {"01-03", std::nullopt},
        {"+1-03-1985", std::nullopt},
        {" 1-03-1985", std::nullopt},
        {"today", std::nullopt},
        {"", std::nullopt},
    };
    // This form of parseDate is given no today, which is why the word "today" is refused here and
    // accepted in the test with two arguments.
    for (const Case& c : cases) EXPECT_EQ(parseDate(c.text), c.date) << c.text;
}

// Leading zeros are accepted, but signs and trailing letters are not. The twenty-digit row is too
// large for a 64-bit integer and must come back as a refusal, not as a wrapped number.
TEST(DateArgument, DayCountsFromOneTo366) {
    struct Case {
        const char* text;
        std::optional<int> days;
    };
    const Case cases[] = {
        {"1", 1},
        {"7", 7},
        {"366", 366},
        {"007", 7},
        {"0", std::nullopt},
        {"367", std::nullopt},
        {"-1", std::nullopt},
        {"+3", std::nullopt},
        {"3x", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseDayCount(c.text), c.days) << c.text;
}

// Either order is accepted as long as the year has four digits and the month one or two. So
// "3-2026" is March, while "12-1" and "2026-001" are refused.
TEST(DateArgument, MonthOfYear) {
    struct Case {
        const char* text;
        std::optional<MonthOfYear> month;
    };
    const Case cases[] = {
        {"01-1985", MonthOfYear{1985, 1}},
        {"12-9999", MonthOfYear{9999, 12}},
        {"3-2026", MonthOfYear{2026, 3}},
        {"13-2026", std::nullopt},
        {"00-2026", std::nullopt},
        {"01-0000", std::nullopt},
        {"01-85", std::nullopt},
        {"2026-01", MonthOfYear{2026, 1}},
        {"9999-12", MonthOfYear{9999, 12}},
        {"2026-13", std::nullopt},
        {"0000-01", std::nullopt},
        {"2026-001", std::nullopt},
        {"01-01-2026", std::nullopt},
        {"12-1", std::nullopt},
        {"03-10000", std::nullopt},
        {"03/2026", std::nullopt},
        {"", std::nullopt},
        {"03-", std::nullopt},
        {"-2026", std::nullopt},
        {"003-2026", std::nullopt},
        {"03-2026x", std::nullopt},
        {"+3-2026", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseMonthOfYear(c.text), c.month) << c.text;
}

TEST(DateArgument, DaysCountedFromToday) {
    struct Case {
        const char* text;
        Date today;
        std::optional<Date> date;
    };
    // From this date a single step forward changes day, month and year together.
    const Date newYearsEve{2026, 12, 31};
    // Offsets follow the real calendar: 366 days from January 1st, 2024 reach January 1st, 2025,
    // because 2024 is a leap year. Zero is allowed with either sign, and "-007" counts as seven
    // days back, from the 31st to the 24th. The words must be in lower case. An offset that would
    // leave the years 1 to 9999 yields nothing, as with "+9999999", which is more than 27,000
    // years.
    const Case cases[] = {
        {"today", newYearsEve, newYearsEve},
        {"tomorrow", newYearsEve, Date{2027, 1, 1}},
        {"yesterday", Date{2024, 3, 1}, Date{2024, 2, 29}},
        {"+0", newYearsEve, newYearsEve},
        {"-0", newYearsEve, newYearsEve},
        {"+1", Date{2025, 2, 28}, Date{2025, 3, 1}},
        {"-1", Date{2026, 1, 1}, Date{2025, 12, 31}},
        {"+366", Date{2024, 1, 1}, Date{2025, 1, 1}},
        {"-007", newYearsEve, Date{2026, 12, 24}},
        {"12-31-2026", Date{1985, 1, 1}, newYearsEve},  // the absolute forms stay
        {"2026-12-31", Date{1985, 1, 1}, newYearsEve},
        {"tomorrow", Date{9999, 12, 31}, std::nullopt},  // outside the calendar's years
        {"-1", Date{1, 1, 1}, std::nullopt},
        {"+9999999", newYearsEve, std::nullopt},
        {"+99999999", newYearsEve, std::nullopt},
        {"+", newYearsEve, std::nullopt},
        {"-", newYearsEve, std::nullopt},
        {"+-1", newYearsEve, std::nullopt},
        {"+1d", newYearsEve, std::nullopt},
        {"+ 1", newYearsEve, std::nullopt},
        {"Today", newYearsEve, std::nullopt},
        {"now", newYearsEve, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseDate(c.text, c.today), c.date) << c.text;

    // parseDayOffset returns the bare number without applying it to a date, and it is stricter
    // than parseDate: the plus sign is required and the range is 1 to 366, so "+0" is refused here
    // although parseDate takes it as today.
    EXPECT_EQ(parseDayOffset("+7"), 7);
    EXPECT_EQ(parseDayOffset("+366"), 366);
    EXPECT_EQ(parseDayOffset("+0"), std::nullopt);
    EXPECT_EQ(parseDayOffset("+367"), std::nullopt);
    EXPECT_EQ(parseDayOffset("7"), std::nullopt);
    EXPECT_EQ(parseDayOffset("-7"), std::nullopt);
}

TEST(DateArgument, NextDayCrossesMonthsAndYearsAndStopsAtTheLastDay) {
    struct Case {
        Date from;
        std::optional<Date> next;
    };
    // The two February rows separate the century rules: 1900 goes straight to March 1st, 2000 has
    // a 29th. After December 31st, 9999 there is no next day to return.
    const Case cases[] = {
        {{1985, 1, 3}, Date{1985, 1, 4}},   {{1985, 1, 31}, Date{1985, 2, 1}},
        {{1900, 2, 28}, Date{1900, 3, 1}},  {{2000, 2, 28}, Date{2000, 2, 29}},
        {{2026, 12, 31}, Date{2027, 1, 1}}, {{9999, 12, 31}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The fields are printed one by one because these rows have no input text to name them.
        EXPECT_EQ(nextDay(c.from), c.next)
            << c.from.year << "-" << c.from.month << "-" << c.from.day;
    }
}

}  // namespace
}  // namespace korvelda::cli
