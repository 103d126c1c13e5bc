// The import follows rules of weeks, days, hours, minutes and seconds itself, a day at a
// time; what it fills must be what libical's own iterator gives for the same rule: the
// slots of the occurrences whose date lies in the window, each slot once. (Where libical
// departs from RFC 5545 the import follows the standard, and the cases here leave those
// out: libical passes over a negative BYMONTHDAY of a daily rule, and takes BYHOUR of an
// hourly rule with an INTERVAL as hours to add rather than to keep, and the first match of
// an hourly BYHOUR after a start that does not match.)
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <set>
#include <string>
#include <tuple>

#include "cli/ical_import.hpp"
#include "cli/ical_support.hpp"
#include "cli/ical_text.hpp"
#include "support/harness.hpp"
#include "support/records.hpp"

namespace korvelda::cli {
namespace {

using korvelda::testing::TempDir;
using Slot = std::tuple<int, int, int, int>;  // year, month, day, slot 1..22

// The slots libical's iterator gives for rule from start (floating), within the window.
std::set<Slot> libicalSlots(const std::string& rule, const std::string& start,
                            const ImportWindow& window) {
    std::set<Slot> slots;
    const icaltimetype dtstart = icaltime_from_string(start.c_str());
    icalrecur_iterator* it =
        icalrecur_iterator_new(icalrecurrencetype_from_string(rule.c_str()), dtstart);
    const auto take = [&](const icaltimetype& t) {
        const std::tuple<int, int, int> date{t.year, t.month, t.day};
        if (date < std::tuple{window.first.year, window.first.month, window.first.day}) return;
        if (date > std::tuple{window.last.year, window.last.month, window.last.day}) return;
        if (const auto slot = slotOfTime(t.hour, t.minute)) {
            slots.insert({t.year, t.month, t.day, *slot});
        }
    };
    take(dtstart);
    for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t);
         t = icalrecur_iterator_next(it)) {
        if (std::tuple{t.year, t.month, t.day} >
            std::tuple{window.last.year, window.last.month, window.last.day}) {
            break;
        }
        take(t);
    }
    icalrecur_iterator_free(it);
    return slots;
}

std::set<Slot> importedSlots(const TempDir& dir, int year) {
    std::set<Slot> slots;
    for (int month = 1; month <= 12; ++month) {
        static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        const std::string name = std::string(names[month - 1]) + std::to_string(year) + "apt.dat";
        if (!testing::entriesOf(dir.path()).count(name)) continue;
        for (const auto& [index, text] : testing::monthRecords(dir.read(name))) {
            slots.insert({year, month, (index - 1) / 22 + 1, (index - 1) % 22 + 1});
        }
    }
    return slots;
}

TEST(IcsRecurrence, RulesFollowedByTheImportGiveTheSlotsLibicalGives) {
    const ImportWindow window{{2026, 3, 1}, {2026, 5, 31}};
    struct Case {
        std::string rule, start;
    };
    const Case cases[] = {
        {"FREQ=DAILY;BYDAY=MO,WE,FR;COUNT=10", "20260302T090000"},
        {"FREQ=DAILY;INTERVAL=3;UNTIL=20260420T000000", "20260215T103000"},
        {"FREQ=DAILY;BYMONTHDAY=1,15,31", "20260101T120000"},
        {"FREQ=DAILY;BYMONTH=4;BYHOUR=8,12;BYMINUTE=0,45", "20250101T080000"},
        {"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH", "20260303T140000"},
        {"FREQ=WEEKLY;WKST=SU;INTERVAL=2;BYDAY=SU,SA", "20260307T110000"},
        {"FREQ=WEEKLY;INTERVAL=3;COUNT=6", "20260210T093000"},
        {"FREQ=WEEKLY;BYMONTH=4,5;BYDAY=MO", "20200106T100000"},
        {"FREQ=WEEKLY;BYDAY=MO,FR;BYHOUR=9,15;COUNT=15", "20260302T090000"},
        {"FREQ=HOURLY;INTERVAL=5;COUNT=30", "20260301T040000"},
        {"FREQ=HOURLY;BYHOUR=9,14,18;COUNT=30", "20260301T090000"},
        {"FREQ=HOURLY;INTERVAL=7;UNTIL=20260310T000000", "20260301T080000"},
        {"FREQ=HOURLY;BYDAY=SA;BYMINUTE=15,50", "20260301T000000"},
        {"FREQ=MINUTELY;INTERVAL=45;BYHOUR=10,11,16;UNTIL=20260320T000000", "20260301T100000"},
        {"FREQ=MINUTELY;INTERVAL=97;UNTIL=20260308T000000", "20260301T081300"},
        {"FREQ=SECONDLY;INTERVAL=1000;UNTIL=20260303T000000", "20260301T080000"},
        {"FREQ=SECONDLY;BYMINUTE=10;BYSECOND=5;BYHOUR=12;BYDAY=TU", "20260301T000000"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string text =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:r\r\nDTSTART:" + c.start +
            "\r\nRRULE:" + c.rule + "\r\nSUMMARY:R\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        const Result<ImportReport> imported = importIcs(dir.path(), text, {window});
        ASSERT_TRUE(imported && !imported->saveFailure) << c.rule;
        EXPECT_EQ(importedSlots(dir, 2026), libicalSlots(c.rule, c.start, window)) << c.rule;
    }
}

}  // namespace
}  // namespace korvelda::cli
