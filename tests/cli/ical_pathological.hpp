// Calendars built to make an import slow or greedy: rules that almost never match, many
// rules, many EXDATEs, time zones whose observances recur by the hour or from the year 1,
// CR-only line ends, deep nesting. Each comes at a size: a few hundred bytes (the fuzzer's
// seeds), or up to about `bytes` (the table test and the bench). Shared by the tests, the
// bench and the fuzzer's seeds; what the import is to make of each is given with it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

namespace korvelda::testing {

struct Pathological {
    std::string name;
    std::string text;
    bool refused;            // the import refuses it (nothing written)
    std::string reportPart;  // a part of the import's report
};

namespace pathological_detail {

inline std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

inline std::string calendar(const std::string& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Korvelda tests//costly//EN\r\n" + body +
           "END:VCALENDAR\r\n";
}

inline std::string event(const std::string& uid, const std::string& start,
                         const std::string& lines) {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART" + start +
           "\r\n" + lines + "SUMMARY:" + uid + "\r\nEND:VEVENT\r\n";
}

// A zone whose two observances recur by `rule` from `from`.
inline std::string zone(const std::string& id, const std::string& from, const std::string& rule) {
    return crlf({"BEGIN:VTIMEZONE", "TZID:" + id, "BEGIN:STANDARD", "DTSTART:" + from + "T030000",
                 "TZOFFSETFROM:+0200", "TZOFFSETTO:+0100", "RRULE:" + rule + ";BYMONTH=10",
                 "END:STANDARD", "BEGIN:DAYLIGHT", "DTSTART:" + from + "T020000",
                 "TZOFFSETFROM:+0100", "TZOFFSETTO:+0200", "RRULE:" + rule + ";BYMONTH=3",
                 "END:DAYLIGHT", "END:VTIMEZONE"});
}

}  // namespace pathological_detail

// Each calendar at about `bytes` (at least a few hundred: the small form).
inline std::vector<Pathological> pathologicalCalendars(std::size_t bytes) {
    using namespace pathological_detail;
    std::vector<Pathological> all;
    const auto rule = [&](const std::string& name, const std::string& r) {
        all.push_back({name, calendar(event(name, ":20260105T090000", "RRULE:" + r + "\r\n")),
                       false, "Added "});
    };
    rule("secondly_february_30", "FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30");
    rule("secondly_second_60", "FREQ=SECONDLY;BYSECOND=60");
    rule("secondly_yearday_366_of_january", "FREQ=SECONDLY;BYYEARDAY=366;BYMONTH=1");
    rule("minutely_february_30", "FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30");
    rule("secondly_february_30_until",
         "FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30;UNTIL=20281231T235959");
    rule("hourly_february_30", "FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30");
    rule("daily_february_30_count", "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30;COUNT=5");
    rule("monthly_february_30", "FREQ=MONTHLY;BYMONTH=2;BYMONTHDAY=30");
    rule("monthly_never_in_february", "FREQ=MONTHLY;INTERVAL=12;BYMONTH=2");
    rule("yearly_every_second",
         "FREQ=YEARLY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;BYHOUR=0,1,2,3,"
         "4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23;BYMINUTE="
         "0,5,10,15,20,25,30,35,40,45,50,55;BYSECOND=0,10,20,30,40,50");
    all.push_back({"secondly_from_year_1_count",
                   calendar(event("s", ":00010101T090000",
                                  "RRULE:FREQ=SECONDLY;COUNT=2000000000;BYHOUR=9\r\n")),
                   false, "too costly to follow"});

    // Many rules in one event: every second, at a thousand intervals (the slots are all
    // filled by the first), and the same rule a thousand times.
    {
        const std::size_t n = bytes < 4096 ? 10 : std::min<std::size_t>(bytes / 40, 1000);
        std::string rules, same;
        for (std::size_t k = 1; k <= n; ++k) {
            rules += "RRULE:FREQ=SECONDLY;INTERVAL=" + std::to_string(k) + "\r\n";
            same += "RRULE:FREQ=SECONDLY\r\n";
        }
        all.push_back({"many_secondly_rules", calendar(event("r", ":20260105T090000", rules)),
                       false, "Added "});
        all.push_back({"one_secondly_rule_many_times",
                       calendar(event("r", ":20260105T090000", same)), false, "Added "});
    }
    // Many EXDATEs against a rule of every minute.
    {
        const std::size_t n = bytes < 4096 ? 10 : bytes / 26;
        std::string exdates;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t minute = k % (60 * 11), day = 5 + k / (60 * 11) % 20;
            char line[64];
            std::snprintf(line, sizeof line, "EXDATE:202601%02zuT%02zu%02zu00\r\n", day,
                          8 + minute / 60, minute % 60);
            exdates += line;
        }
        all.push_back(
            {"many_exdates",
             calendar(event("x", ":20260105T080000", "RRULE:FREQ=MINUTELY\r\n" + exdates)), false,
             "Added "});
    }
    // Time zones whose observances recur often, or never, from the year 1 or 1601.
    for (const auto& [name, r, from, part] :
         {std::tuple{"zone_hourly", "FREQ=HOURLY", "16010101", "more often than yearly"},
          std::tuple{"zone_minutely", "FREQ=MINUTELY", "00010101", "more often than yearly"},
          std::tuple{"zone_secondly", "FREQ=SECONDLY", "00010101", "more often than yearly"},
          std::tuple{"zone_never", "FREQ=YEARLY;BYMONTHDAY=30;BYMONTH=2", "00010101", "Added "}}) {
        all.push_back({name,
                       calendar(zone("Costly/Zone", from, r) +
                                event("z", ";TZID=Costly/Zone:20260105T090000", "")),
                       false, part});
    }
    // Ordinary zones from the year 1, each used by an event.
    {
        const std::size_t n = bytes < 4096 ? 2 : std::min<std::size_t>(bytes / 600, 1000);
        std::string body;
        for (std::size_t k = 0; k < n; ++k) {
            const std::string id = "Zone/N" + std::to_string(k);
            body += zone(id, "00010101", "FREQ=YEARLY;BYDAY=-1SU");
            body += event("e" + std::to_string(k), ";TZID=" + id + ":20260105T090000",
                          "RRULE:FREQ=WEEKLY\r\n");
        }
        all.push_back({"zones_from_year_1", calendar(body), false, "Added "});
    }
    // Line ends of CR alone, many events.
    {
        std::string body;
        for (std::size_t k = 0; body.size() < bytes || k < 2; ++k) {
            char start[32];
            std::snprintf(start, sizeof start, ":2026%02zu%02zuT%02zu0000", 1 + k % 12,
                          1 + k / 12 % 28, 8 + k / 336 % 11);
            body += event("c" + std::to_string(k), start, "");
        }
        std::string text = calendar(body);
        std::string cr;
        cr.reserve(text.size());
        for (char c : text) {
            if (c != '\n') cr.push_back(c);
        }
        all.push_back({"cr_only_line_ends", cr, false, "Added "});
    }
    // Nesting without end, inside a whole calendar.
    {
        const std::size_t n = std::max<std::size_t>(bytes / 24, 70);
        std::string open, close;
        for (std::size_t k = 0; k < n; ++k) {
            open += "BEGIN:X-N\r\n";
            close += "END:X-N\r\n";
        }
        all.push_back({"deep_nesting", calendar(event("d", ":20260105T090000", "") + open + close),
                       true, "nested deeper than 64 levels"});
    }
    return all;
}

}  // namespace korvelda::testing
