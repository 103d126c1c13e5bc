// Dates and counts as the command line writes them: DATE is MM-DD-YYYY (the program's own
// style) or YYYY-MM-DD, or a day counted from today (today, tomorrow, yesterday, +N, -N);
// DAYS a number of days, a month MM-YYYY or YYYY-MM. All are Gregorian dates of the years 1
// to 9999, the calendar's range.
#pragma once
#include <compare>
#include <optional>
#include <string_view>

#include "core/dates.hpp"

namespace korvelda::cli {

struct Date {
    int year = 1985, month = 1, day = 1;
    friend bool operator==(const Date&, const Date&) = default;
};

constexpr int kMaxListDays = 366;

// MM-DD-YYYY or YYYY-MM-DD: the month and the day in one or two digits, the year in
// exactly four (a two-digit year would be ambiguous), a day the month has. Nothing else.
std::optional<Date> parseDate(std::string_view text);

// parseDate's forms, and the days counted from `today`: "today", "tomorrow", "yesterday",
// "+N" and "-N" (N decimal digits, N days after or before today). A day outside the
// calendar's years is nullopt.
std::optional<Date> parseDate(std::string_view text, const Date& today);

// "+N" with N from 1 to 366: the DAYS of a listing written as an offset (`today +7`).
std::optional<int> parseDayOffset(std::string_view text);

// DAYS: decimal digits only, 1 to 366.
std::optional<int> parseDayCount(std::string_view text);

// MM-YYYY or YYYY-MM: the month in one or two digits, the year in four.
std::optional<MonthOfYear> parseMonthOfYear(std::string_view text);

// The day after date; nullopt after December 31, 9999.
std::optional<Date> nextDay(const Date& date);

// The date `days` days after date (before it, when negative); nullopt outside the years 1
// to 9999.
std::optional<Date> addDays(const Date& date, long days);

}  // namespace korvelda::cli
