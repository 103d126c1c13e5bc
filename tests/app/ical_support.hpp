// What the iCalendar tests share: the process's time zone for the length of a test, the
// .ics fixtures, and the appointments of a month file as index -> text.
#pragma once
#include <stdlib.h>

#include <cstdint>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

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

// The records of a month file: slot index -> its 32 text bytes.
inline std::map<int, std::string> monthRecords(const std::vector<std::uint8_t>& bytes) {
    std::map<int, std::string> records;
    for (std::size_t pos = 0; pos + 34 <= bytes.size(); pos += 34) {
        const int index = bytes[pos] | (bytes[pos + 1] << 8);
        records[index] = std::string(reinterpret_cast<const char*>(&bytes[pos + 2]), 32);
    }
    return records;
}

inline std::string padded32(const std::string& text) {
    std::string t = text;
    t.resize(32, ' ');
    return t;
}

}  // namespace korvelda::testing
