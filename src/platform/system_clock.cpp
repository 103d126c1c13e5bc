/*
 * Reads the wall clock as local time down to the millisecond, and sleeps for a given number of
 * milliseconds.
 */
#include "platform/system_clock.hpp"

#include <sys/time.h>
#include <time.h>

namespace korvelda::platform {

LocalTime SystemClock::now() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    ::localtime_r(&ts.tv_sec, &local);
    return LocalTime{local.tm_year + 1900,
                     local.tm_mon + 1,
                     local.tm_mday,
                     local.tm_hour,
                     local.tm_min,
                     local.tm_sec,
                     static_cast<int>(ts.tv_nsec / 1000000)};
}

void SystemClock::pause(int ms) {
    if (ms <= 0) return;
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    // A signal cuts the sleep short and nanosleep stores the rest in ts, so the loop sleeps only
    // what remains.
    while (::nanosleep(&ts, &ts) != 0) {
    }
}

}  // namespace korvelda::platform
