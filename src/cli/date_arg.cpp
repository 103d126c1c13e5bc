/*
 * Turns command-line text into dates, months and day counts, and moves dates by whole days. The
 * parsers split the text into fields, read these as plain digits and let makeDate check the result
 * against the calendar; a failure at any step comes out as nullopt. Relative dates go through
 * addDays, which applies the same limit on years.
 */
#include "cli/date_arg.hpp"

#include <array>

namespace korvelda::cli {

namespace {

// A run of minDigits to maxDigits decimal digits as a number; nullopt for anything else.
std::optional<int> digits(std::string_view text, std::size_t minDigits, std::size_t maxDigits) {
    // The upper limit also protects the sum below: callers allow nine digits at most, and
    // 999999999 fits a 32-bit int. Signs and blanks are refused as non-digits.
    if (text.size() < minDigits || text.size() > maxDigits) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The fields of text between '-' separators; false when there are not exactly n.
template <std::size_t n>
bool splitFields(std::string_view text, std::array<std::string_view, n>& fields) {
    std::size_t count = 0;
    for (;;) {
        const std::size_t dash = text.find('-');
        // Tested before the store, so "1-2-3-4" with n = 3 stops at its fourth field instead of
        // writing past the array. Empty fields are counted and left for digits to refuse.
        if (count == n) return false;
        fields[count++] = text.substr(0, dash);
        if (dash == std::string_view::npos) break;
        text.remove_prefix(dash + 1);
    }
    return count == n;
}

std::optional<Date> makeDate(std::optional<int> year, std::optional<int> month,
                             std::optional<int> day) {
    if (!year || !month || !day) return std::nullopt;
    if (!yearInCalendar(*year) || !isGregorianDate(*year, *month, *day)) return std::nullopt;
    return Date{*year, *month, *day};
}

}  // namespace

std::optional<Date> parseDate(std::string_view text) {
    std::array<std::string_view, 3> f;
    if (!splitFields(text, f)) return std::nullopt;
    // A first field of four characters means year first: "1987-7-4" and "7-4-1987" both name July
    // 4.
    if (f[0].size() == 4)
        return makeDate(digits(f[0], 4, 4), digits(f[1], 1, 2), digits(f[2], 1, 2));
    return makeDate(digits(f[2], 4, 4), digits(f[0], 1, 2), digits(f[1], 1, 2));
}

std::optional<Date> parseDate(std::string_view text, const Date& today) {
    // Goes through addDays even for 0 days, so that a today outside the calendar's years gives
    // nullopt.
    if (text == "today") return addDays(today, 0);
    if (text == "tomorrow") return addDays(today, 1);
    if (text == "yesterday") return addDays(today, -1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        // More than 7 digits lands outside the calendar from any day in it.
        const std::optional<int> n = digits(text.substr(1), 1, 7);
        if (!n) return std::nullopt;
        return addDays(today, text.front() == '+' ? *n : -static_cast<long>(*n));
    }
    return parseDate(text);
}

std::optional<int> parseDayOffset(std::string_view text) {
    if (!text.starts_with('+')) return std::nullopt;
    // "+0" is refused, because a count starts at 1.
    return parseDayCount(text.substr(1));
}

std::optional<int> parseDayCount(std::string_view text) {
    // Leading zeros are allowed; more than 9 digits cannot be a count in range anyway.
    const std::optional<int> n = digits(text, 1, 9);
    if (!n || *n < 1 || *n > kMaxListDays) return std::nullopt;
    return n;
}

std::optional<MonthOfYear> parseMonthOfYear(std::string_view text) {
    std::array<std::string_view, 2> f;
    if (!splitFields(text, f)) return std::nullopt;
    // Day 1 exists in every month, so makeDate can check the year and month with it.
    const std::optional<Date> first = f[0].size() == 4
                                          ? makeDate(digits(f[0], 4, 4), digits(f[1], 1, 2), 1)
                                          : makeDate(digits(f[1], 4, 4), digits(f[0], 1, 2), 1);
    if (!first) return std::nullopt;
    return MonthOfYear{first->year, first->month};
}

std::optional<Date> nextDay(const Date& date) { return addDays(date, 1); }

std::optional<Date> addDays(const Date& date, long days) {
    if (!yearInCalendar(date.year)) return std::nullopt;
    // Counting in days carries over month and year ends: December 31 plus 1 is January 1. The
    // result can leave the calendar, hence the second check.
    const CalendarDate moved =
        dateOf(calendarDay(date.year, date.month, date.day) + std::chrono::days{days});
    if (!yearInCalendar(moved.year)) return std::nullopt;
    return Date{moved.year, moved.month, moved.day};
}

}  // namespace korvelda::cli
