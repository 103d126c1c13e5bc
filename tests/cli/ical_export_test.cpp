/*
 * Writes month files of appointment records into a temporary directory, runs exportIcs on it and
 * checks the iCalendar text that comes back. A given month exports that month alone, while
 * std::nullopt takes the month files found in the directory. Some tests compare the whole text
 * with one put together from kHead, event() and kTail; others cut lines or values out of it, or
 * let libical parse it and look at the events. The stamp is passed in, so DTSTAMP is known
 * beforehand and texts can be compared byte for byte. Failures come back in ok and error.
 */
#include "cli/ical_export.hpp"

#include <gtest/gtest.h>
#include <libical/ical.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "calendar/month_file.hpp"
#include "cli/ical_support.hpp"
#include "core/month.hpp"
#include "support/harness.hpp"
#include "support/records.hpp"

namespace korvelda::cli {
namespace {

using korvelda::testing::record;
using korvelda::testing::records;
using korvelda::testing::TempDir;

constexpr std::time_t kStamp = 1767270896;  // 2026-01-01 12:34:56 UTC

// The UID is built from the start: "19850201T143000" gives korvelda-19850201-1430, with the T at
// position 8 skipped and the seconds left out. The summary goes in as it stands, so callers pass
// it already escaped and short enough to need no fold. DTSTAMP is the text of kStamp.
std::string event(const std::string& start, const std::string& end, const std::string& summary) {
    return "BEGIN:VEVENT\r\nUID:korvelda-" + start.substr(0, 8) + "-" + start.substr(9, 4) +
           "\r\nDTSTAMP:20260101T123456Z\r\nDTSTART:" + start + "\r\nDTEND:" + end +
           "\r\nSUMMARY:" + summary + "\r\nEND:VEVENT\r\n";
}

// Joined directly to kTail this is the whole text of a calendar without events.
const std::string kHead =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Korvelda//Korvelda 2.10//EN\r\n";
const std::string kTail = "END:VCALENDAR\r\n";

// The DTSTART values of a calendar text, in order.
std::vector<std::string> starts(const std::string& text) {
    std::vector<std::string> all;
    // The search text begins with CR LF, so only a property at the start of a line matches, not
    // the same word within a summary. It is 10 octets long, which is why adding 10 lands on the
    // value; the value then runs to the next CR.
    for (std::size_t pos = 0; (pos = text.find("\r\nDTSTART:", pos)) != std::string::npos;) {
        pos += 10;
        all.push_back(text.substr(pos, text.find('\r', pos) - pos));
    }
    return all;
}

TEST(IcsExport, OneMonthIsOneCalendarOfItsAppointmentsInDateAndSlotOrder) {
    TempDir dir;
    // Out of order in the file; days 29 and 31 lie past the end of February 1985.
    dir.write("Feb85apt.dat", records({
                                  record(testing::recordIndex(2, 22), "Last slot"),
                                  record(testing::recordIndex(29, 1), "past the end"),
                                  record(testing::recordIndex(1, 14), ""),
                                  record(testing::recordIndex(1, 1), "  Lunch, then; tea \\ cake"),
                                  record(testing::recordIndex(31, 22), "past the end too"),
                              }));
    // Slots are half hours from 08:00, 22 to a day: slot 14 starts 13 half hours later, at 14:30,
    // and slot 22 at 18:30.
    const IcsExport result = exportIcs(dir.path(), MonthOfYear{1985, 2}, kStamp);
    ASSERT_TRUE(result.ok) << result.error;
    // The record with an empty text still gives an event, with nothing after "SUMMARY:", and the
    // leading blanks of the first slot are kept.
    EXPECT_EQ(result.text,
              kHead +
                  event("19850201T080000", "19850201T083000", "  Lunch\\, then\\; tea \\\\ cake") +
                  event("19850201T143000", "19850201T150000", "") +
                  event("19850202T183000", "19850202T190000", "Last slot") + kTail);
}

TEST(IcsExport, EveryMonthFileOfTheDirectoryInChronologicalOrder) {
    TempDir dir;
    dir.write("Dec2026apt.dat", record(testing::recordIndex(24, 3), "Christmas Eve"));
    // The case of a file name doesn't matter when no exact name is there, so this February has to
    // appear in the result.
    dir.write("feb85APT.DAT", record(testing::recordIndex(1, 1), "February"));
    dir.write("Jan85apt.dat", records({record(testing::recordIndex(3, 2), "second"),
                                       record(testing::recordIndex(3, 1), "first")}));
    dir.write("Jan0001apt.dat", record(testing::recordIndex(1, 1), "Year one"));
    // The organiser reads the exact name when it is there, and so does the export.
    dir.write("Mar85apt.dat", record(testing::recordIndex(1, 1), "exact name"));
    dir.write("MAR85APT.DAT", record(testing::recordIndex(2, 1), "other case"));
    // A month file without records is no error and adds no event.
    dir.write("Apr85apt.dat", {});
    // Not month files of the organiser.
    dir.write("Jan1985apt.dat", record(1, "four digits in the 1900s"));
    dir.write("Jan85apt.dat.bak", record(1, "backup"));
    dir.write("notepad.dat", std::vector<std::uint8_t>(70, 'x'));

    const IcsExport result = exportIcs(dir.path(), std::nullopt, kStamp);
    ASSERT_TRUE(result.ok) << result.error;
    // The order is that of the dates, not of names or of writing: year 1 comes first, and the two
    // slots of 3 January are swapped back. 19850302 would appear here if MAR85APT.DAT were read as
    // well.
    EXPECT_EQ(starts(result.text),
              (std::vector<std::string>{"00010101T080000", "19850103T080000", "19850103T083000",
                                        "19850201T080000", "19850301T080000", "20261224T090000"}));
    EXPECT_NE(result.text.find("SUMMARY:exact name\r\n"), std::string::npos);
    EXPECT_EQ(result.text.find("other case"), std::string::npos);
    EXPECT_EQ(result.text.find("backup"), std::string::npos);
}

TEST(IcsExport, MonthWithoutFileGivesACalendarWithoutEvents) {
    TempDir dir;
    // A missing month file counts as a month without appointments, unlike a missing directory,
    // which fails the export.
    const IcsExport result = exportIcs(dir.path(), MonthOfYear{2026, 3}, kStamp);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.text, kHead + kTail);
    EXPECT_EQ(exportIcs(dir.path(), std::nullopt, kStamp).text, kHead + kTail);
}

// A month file that stands there but cannot be read fails the export, whole: a directory
// in its place cannot be read even by root.
TEST(IcsExport, UnreadableMonthFileFailsTheWholeExportNamingIt) {
    TempDir dir;
    // This month comes before the unreadable one, so the empty text expected below shows that
    // events already gathered are not handed out.
    dir.write("Jan85apt.dat", record(1, "readable"));
    ASSERT_EQ(::mkdir(dir.file("Feb85apt.dat").c_str(), 0755), 0);
    // Runs once for the whole directory and once for February alone; both must give the same
    // error.
    for (const std::optional<MonthOfYear> month :
         {std::optional<MonthOfYear>{}, std::optional<MonthOfYear>{MonthOfYear{1985, 2}}}) {
        const IcsExport result = exportIcs(dir.path(), month, kStamp);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.text, "");
        EXPECT_EQ(result.error, "Cannot read " + dir.file("Feb85apt.dat") + ": Is a directory");
    }
    const IcsExport missingDir = exportIcs(dir.file("nowhere"), std::nullopt, kStamp);
    EXPECT_FALSE(missingDir.ok);
    EXPECT_EQ(missingDir.error,
              "Cannot read " + dir.file("nowhere") + ": No such file or directory");
}

// Lines are folded at 75 octets and end in CR LF; folding never splits a character and
// unfolding gives the summary back.
TEST(IcsExport, LongLinesAreFoldedAt75OctetsWithCrLf) {
    TempDir dir;
    // Unfolded, this summary line has 8 + 96 = 104 octets. Cut after the colon, the 96 octets need
    // two continuation lines, as one holds at most 24 whole characters (72 octets) behind its
    // blank. The accents line has 8 + 64 = 72 octets.
    const std::string doubleLine(32, '\xCD');  // 32 characters of three bytes each in UTF-8
    const std::string accents(32, '\x82');
    dir.write("Jan2026apt.dat", records({record(1, doubleLine), record(2, accents),
                                         record(3, "Short, but ; with , escapes \\\\\\")}));
    const IcsExport result = exportIcs(dir.path(), std::nullopt, kStamp);
    ASSERT_TRUE(result.ok);
    const std::string& text = result.text;
    std::size_t folded = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = text.find("\r\n", pos);
        ASSERT_NE(end, std::string::npos) << "text ends without CR LF";
        const std::string line = text.substr(pos, end - pos);
        EXPECT_LE(line.size(), 75u) << line;
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a lone CR or LF";
        if (!line.empty() && line[0] == ' ') {
            ++folded;
            // Bytes after the first of a UTF-8 character have the form 10xxxxxx, so masking with
            // 0xC0 leaves 0x80. Were é (C3 A9) cut in two, the next line would begin with A9 and
            // fail here. For a line of one blank, line[1] is the string's closing NUL, which
            // passes.
            EXPECT_NE(static_cast<unsigned char>(line[1]) & 0xC0, 0x80u) << "split character";
        }
        // Steps over the CR LF, so a text that ends in one leaves pos exactly at its size and ends
        // the loop.
        pos = end + 2;
    }
    EXPECT_GE(folded, 2u);

    icalcomponent* cal = icalparser_parse_string(text.c_str());
    ASSERT_NE(cal, nullptr);
    std::vector<std::string> summaries;
    for (icalcomponent* e = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
        // The string belongs to the parsed tree, so it is copied before icalcomponent_free. The
        // slots of this test must not be blank: libical drops an empty SUMMARY and then has no
        // string to give.
        summaries.push_back(icalcomponent_get_summary(e));
    }
    icalcomponent_free(cal);
    std::string doubleLineUtf8, accentsUtf8;
    for (int k = 0; k < 32; ++k) doubleLineUtf8 += "\u2550", accentsUtf8 += "\u00E9";
    EXPECT_EQ(summaries, (std::vector<std::string>{doubleLineUtf8, accentsUtf8,
                                                   "Short, but ; with , escapes \\\\\\"}));
}

// libical reads the export back without an error of its own, but one: built as Debian
// builds it, it takes an empty text (an all-blank appointment) for a missing value, which
// RFC 5545 allows.
TEST(IcsExport, LibicalReadsItBackWithEveryPropertyOnceAndNoErrors) {
    TempDir dir;
    dir.write(
        "Mar2026apt.dat",
        records({record(testing::recordIndex(2, 1), "One"), record(testing::recordIndex(2, 2), ""),
                 record(testing::recordIndex(31, 22), "Thirty-two characters, no more.!")}));
    // The latest slot a four-digit year can hold, 18:30 to 19:00 on 31 December.
    dir.write("Dec9999apt.dat", record(testing::recordIndex(31, 22), "The very last slot"));
    const IcsExport result = exportIcs(dir.path(), std::nullopt, kStamp);
    ASSERT_TRUE(result.ok);

    icalcomponent* cal = icalparser_parse_string(result.text.c_str());
    ASSERT_NE(cal, nullptr);
    ASSERT_EQ(icalcomponent_isa(cal), ICAL_VCALENDAR_COMPONENT);
    EXPECT_EQ(icalrestriction_check(cal), 1);
    // Counts only errors attached to the calendar itself; those of an event hang on the event and
    // are counted in the loop below.
    EXPECT_EQ(icalcomponent_count_properties(cal, ICAL_XLICERROR_PROPERTY), 0);
    EXPECT_STREQ(
        icalproperty_get_version(icalcomponent_get_first_property(cal, ICAL_VERSION_PROPERTY)),
        "2.0");
    std::set<std::string> uids;
    int events = 0, emptySummaries = 0;
    for (icalcomponent* e = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
        ++events;
        uids.insert(icalcomponent_get_uid(e));
        // SUMMARY is not in this list because libical may have removed it; it is counted
        // separately below.
        for (icalproperty_kind kind : {ICAL_UID_PROPERTY, ICAL_DTSTAMP_PROPERTY,
                                       ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY}) {
            EXPECT_EQ(icalcomponent_count_properties(e, kind), 1) << kind;
        }
        const icaltimetype start = icalcomponent_get_dtstart(e);
        EXPECT_EQ(start.zone, nullptr) << "a floating time";
        EXPECT_FALSE(icaltime_is_date(start));
        // Both times are floating and convert alike, so their difference is the slot's length,
        // 1800 seconds, whatever the zone.
        EXPECT_EQ(icaltime_as_timet(icalcomponent_get_dtend(e)) - icaltime_as_timet(start),
                  30 * 60);
        EXPECT_TRUE(icaltime_is_utc(icalcomponent_get_dtstamp(e)));
        const int summaries = icalcomponent_count_properties(e, ICAL_SUMMARY_PROPERTY);
        const int errors = icalcomponent_count_properties(e, ICAL_XLICERROR_PROPERTY);
        // Only the blank slot on 2 March comes this way. The exact message shows that the one
        // error is about the empty SUMMARY and nothing else.
        if (summaries == 0) {
            ++emptySummaries;
            ASSERT_EQ(errors, 1);
            EXPECT_STREQ(icalproperty_get_xlicerror(
                             icalcomponent_get_first_property(e, ICAL_XLICERROR_PROPERTY)),
                         "No value for SUMMARY property. Removing entire property:");
        } else {
            EXPECT_EQ(summaries, 1);
            EXPECT_EQ(errors, 0);
        }
    }
    icalcomponent_free(cal);
    EXPECT_EQ(events, 4);
    EXPECT_EQ(uids.size(), 4u);
    EXPECT_EQ(emptySummaries, 1);
}

// The same book exported twice (at other times) gives the same events: only DTSTAMP moves.
TEST(IcsExport, UidsAreStableAndEachDaySlotHasItsOwn) {
    TempDir dir;
    std::vector<std::uint8_t> bytes;
    // Fills every slot of January, 31 days of 22, which makes the 682 different UIDs expected
    // below.
    for (int index = 1; index <= 31 * 22; ++index) {
        const auto r = record(index, "x");
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    dir.write("Jan2026apt.dat", bytes);
    const std::string first = exportIcs(dir.path(), std::nullopt, kStamp).text;
    // One day later to the second, so the stamps differ in their date alone, 20260102 against
    // 20260101.
    std::string second = exportIcs(dir.path(), std::nullopt, kStamp + 86400).text;
    std::set<std::string> uids;
    for (std::size_t pos = 0; (pos = first.find("\r\nUID:", pos)) != std::string::npos;) {
        pos += 6;
        uids.insert(first.substr(pos, first.find('\r', pos) - pos));
    }
    EXPECT_EQ(uids.size(), 682u);
    // Old and new text are both 16 octets, so nothing after them moves. Searching again from the
    // same pos gets on because the replaced stamp no longer matches.
    for (std::size_t pos = 0; (pos = second.find("DTSTAMP:20260102", pos)) != std::string::npos;) {
        second.replace(pos, 16, "DTSTAMP:20260101");
    }
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace korvelda::cli
