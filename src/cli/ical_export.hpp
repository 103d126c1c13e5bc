// The appointment book as one iCalendar (RFC 5545) calendar.
#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "cli/ical_text.hpp"

namespace korvelda::cli {

inline constexpr const char* kIcsProductId = "-//Korvelda//Korvelda 2.10//EN";

// Either the whole calendar or why there is none: nothing half made.
struct IcsExport {
    bool ok = false;
    std::string text;   // the VCALENDAR, CR LF line ends, when ok
    std::string error;  // "Cannot read NAME: REASON" otherwise
};

// One VEVENT for every appointment of `month`, or of every month file in dataDir when no
// month is given, in date and slot order. Each event starts at its slot's time and ends 30
// minutes later, both floating local times; its SUMMARY is the slot's text (see
// summaryOfSlotText), its UID "korvelda-YYYYMMDD-HHMM" (stable from one export to the
// next, one per day and slot), its DTSTAMP `stamp` in UTC. Records of days past the end of
// their month are left out. A month without a file gives no events; a month file that
// exists but cannot be read makes the whole export fail.
IcsExport exportIcs(const std::string& dataDir, std::optional<MonthOfYear> month,
                    std::time_t stamp);

}  // namespace korvelda::cli
