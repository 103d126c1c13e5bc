// What the iCalendar tests share: the process's time zone for the length of a test and the
// .ics fixtures.
#pragma once
#include <stdlib.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

namespace korvelda::testing {

// Sets TZ (local time of localtime_r and mktime) until the end of the scope, then leaves
// it unset again (the system's zone): the tests run with TZ unset.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
};

inline std::string icsFixture(const std::string& name) {
    std::ifstream in(std::string(KORVELDA_ICS_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace korvelda::testing
