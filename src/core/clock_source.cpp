/*
 * Converts local times to a count of seconds and back, and keeps the program's clock as the
 * source's time plus an offset. A shifted reading goes through localSecondsOf and localTimeAt, so
 * carries past midnight or a month's end fall to the calendar arithmetic. Setting the date or time
 * changes only the offset.
 */
#include "core/clock_source.hpp"

#include <chrono>

#include "core/dates.hpp"

namespace korvelda {

// The count is a time point of <chrono>'s calendar; no time zone enters.
std::int64_t localSecondsOf(const LocalTime& t) {
    const std::chrono::sys_seconds s = calendarDay(t.year, t.month, t.day) +
                                       std::chrono::hours{t.hour} + std::chrono::minutes{t.minute} +
                                       std::chrono::seconds{t.second};
    return s.time_since_epoch().count();
}

LocalTime localTimeAt(std::int64_t seconds) {
    const std::chrono::sys_seconds s{std::chrono::seconds{seconds}};
    // Floor, not truncation: a count of -1 must give 23:59:59 of the day before, not a negative
    // time.
    const std::chrono::sys_days day = std::chrono::floor<std::chrono::days>(s);
    const CalendarDate date = dateOf(day);
    const std::chrono::hh_mm_ss time{s - day};
    LocalTime t;
    t.year = date.year;
    t.month = date.month;
    t.day = date.day;
    t.hour = static_cast<int>(time.hours().count());
    t.minute = static_cast<int>(time.minutes().count());
    t.second = static_cast<int>(time.seconds().count());
    t.millisecond = 0;
    return t;
}

LocalTime ProgramClock::now() {
    const LocalTime t = source_.now();
    if (offset_ == 0) return t;
    LocalTime moved = localTimeAt(localSecondsOf(t) + offset_);
    // The offset is whole seconds, so the source's milliseconds still hold.
    moved.millisecond = t.millisecond;
    return moved;
}

int ProgramClock::msToNextSecond() { return 1000 - source_.now().millisecond; }

void ProgramClock::setDate(int year, int month, int day) {
    LocalTime t = now();
    const std::chrono::seconds moved{calendarDay(year, month, day) -
                                     calendarDay(t.year, t.month, t.day)};
    offset_ += moved.count();
}

void ProgramClock::setTime(int hour, int minute, int second) {
    LocalTime t = now();
    // now() already includes the old offset, so the difference is added: 10:00:00 set to 9:30:00
    // adds -3600 + 1800 = -1800.
    offset_ += (hour - t.hour) * 3600 + (minute - t.minute) * 60 + (second - t.second);
}

}  // namespace korvelda
