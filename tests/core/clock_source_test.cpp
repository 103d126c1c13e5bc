#include "core/clock_source.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace korvelda {
namespace {

std::string shown(const LocalTime& t) {
    return std::to_string(t.year) + "-" + std::to_string(t.month) + "-" + std::to_string(t.day) +
           " " + std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" +
           std::to_string(t.second) + "." + std::to_string(t.millisecond);
}

// The counts are those of Unix time for the same wall-clock reading.
TEST(LocalSeconds, CountFrom1970BothWays) {
    struct Case {
        LocalTime time;
        std::int64_t seconds;
    };
    const Case cases[] = {
        {{1970, 1, 1, 0, 0, 0}, 0},
        {{1969, 12, 31, 23, 59, 59}, -1},
        {{1985, 1, 1, 9, 0, 0}, 473418000},
        {{2000, 2, 29, 12, 0, 0}, 951825600},
        {{1900, 3, 1, 0, 0, 0}, -2203891200},
        {{1, 1, 1, 0, 0, 0}, -62135596800},
        {{9999, 12, 31, 23, 59, 59}, 253402300799},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(localSecondsOf(c.time), c.seconds) << shown(c.time);
        EXPECT_EQ(shown(localTimeAt(c.seconds)), shown(c.time)) << c.seconds;
    }
}

class StandingClock : public ClockSource {
  public:
    explicit StandingClock(LocalTime t) : time(t) {}
    LocalTime now() override { return time; }
    void pause(int) override {}
    LocalTime time;
};

// The offset moves the date and the time of day; the milliseconds stay the source's, and
// the source's own time runs on under the offset, across midnight and before 1970 too.
TEST(ProgramClock, ResetDateAndTimeMoveTheOffsetOnly) {
    StandingClock source({1985, 1, 1, 9, 0, 0, 250});
    ProgramClock clock(source);
    EXPECT_EQ(shown(clock.now()), "1985-1-1 9:0:0.250");

    clock.setDate(1969, 12, 31);
    EXPECT_EQ(shown(clock.now()), "1969-12-31 9:0:0.250");
    clock.setTime(23, 59, 59);
    EXPECT_EQ(shown(clock.now()), "1969-12-31 23:59:59.250");

    source.time = {1985, 1, 1, 9, 0, 1, 999};
    EXPECT_EQ(shown(clock.now()), "1970-1-1 0:0:0.999");
    source.time = {1985, 2, 28, 9, 0, 1, 0};
    EXPECT_EQ(shown(clock.now()), "1970-2-28 0:0:0.0");
}

}  // namespace
}  // namespace korvelda
