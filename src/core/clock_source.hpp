// Every reading of the date and time goes through ProgramClock: the local time of a clock
// source (the system clock, or a fake one in tests) plus the program's own offset, which
// Reset Date and Reset Time set for the run.
#pragma once
#include <cstdint>

namespace korvelda {

struct LocalTime {
    int year = 1985, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class ClockSource {
  public:
    virtual ~ClockSource() = default;
    virtual LocalTime now() = 0;
    // A real pause (the fake clock just moves on by ms).
    virtual void pause(int ms) = 0;
};

// A local time as seconds since 1970-01-01 00:00 of the same clock (its milliseconds left
// out; every day 86400 seconds), and the local time of such a count (millisecond 0).
std::int64_t localSecondsOf(const LocalTime& t);
LocalTime localTimeAt(std::int64_t seconds);

class ProgramClock {
  public:
    explicit ProgramClock(ClockSource& source) : source_(source) {}
    LocalTime now();
    void pause(int ms) { source_.pause(ms); }
    // Milliseconds until the next second of now() begins (1 to 1000).
    int msToNextSecond();
    // Moves the offset so that now() gives this date (the time of day runs on).
    void setDate(int year, int month, int day);
    // Moves the offset so that now() gives this time of day (the date stays).
    void setTime(int hour, int minute, int second);
    std::int64_t offsetSeconds() const { return offset_; }

  private:
    ClockSource& source_;
    std::int64_t offset_ = 0;
};

}  // namespace korvelda
