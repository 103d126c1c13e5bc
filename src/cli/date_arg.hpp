// Dates and counts as the command line writes them: DATE is MM-DD-YYYY (the program's own
// style) or YYYY-MM-DD, DAYS a number of days, a month MM-YYYY. All are Gregorian dates of
// the years 1 to 9999, the calendar's range.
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

// DAYS: decimal digits only, 1 to 366.
std::optional<int> parseDayCount(std::string_view text);

// MM-YYYY: the month in one or two digits, the year in four.
std::optional<MonthOfYear> parseMonthOfYear(std::string_view text);

// The day after date; nullopt after December 31, 9999.
std::optional<Date> nextDay(const Date& date);

}  // namespace korvelda::cli
