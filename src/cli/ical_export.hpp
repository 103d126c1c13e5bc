// The appointment book as one iCalendar (RFC 5545) calendar.
#pragma once
#include <ctime>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/ical_text.hpp"
#include "core/error.hpp"

namespace korvelda::cli {

inline constexpr const char* kIcsProductId = "-//Korvelda//Korvelda 2.10//EN";

// Months from `first` to `last`, both included.
struct MonthRange {
    MonthOfYear first, last;
};

// One VEVENT for every appointment of the month files in dataDir whose months lie in
// `months` (every month file when none), in date and slot order, written to `out` a month
// at a time: one month's appointments and events are in memory at once. Each event starts
// at its slot's time and ends 30 minutes later, both floating local times; its SUMMARY is
// the slot's text (see summaryOfSlotText), its UID "korvelda-YYYYMMDD-HHMM" (stable from
// one export to the next, one per day and slot), its DTSTAMP `stamp` in UTC. Records of
// days past the end of their month are left out. Gives why there is no calendar: a month
// file that exists but cannot be read is found before a byte is written ("Cannot read NAME:
// REASON"); `out` failing ("cannot write the calendar") leaves what was written.
std::optional<Error> writeIcs(const std::string& dataDir, std::optional<MonthRange> months,
                              std::time_t stamp, std::ostream& out);

// Either the whole calendar or why there is none: nothing half made.
struct IcsExport {
    bool ok = false;
    std::string text;   // the VCALENDAR, CR LF line ends, when ok
    std::string error;  // "Cannot read NAME: REASON" otherwise
};

// writeIcs of one month (every month file when none) into one text.
IcsExport exportIcs(const std::string& dataDir, std::optional<MonthOfYear> month,
                    std::time_t stamp);

}  // namespace korvelda::cli
