#include "cli/ical_import.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "cli/ical_export.hpp"
#include "cli/ical_support.hpp"
#include "core/month.hpp"
#include "platform/directory_write_lock.hpp"
#include "support/harness.hpp"
#include "support/other_writer.hpp"
#include "support/records.hpp"
#include "support/screen_text.hpp"

namespace korvelda::cli {
namespace {

using korvelda::testing::entriesOf;
using korvelda::testing::icsFixture;
using korvelda::testing::monthRecords;
using korvelda::testing::padded;
using korvelda::testing::record;
using korvelda::testing::records;
using korvelda::testing::ScopedTimeZone;
using korvelda::testing::TempDir;
using Lines = std::vector<std::string>;

// The fixtures' year as the window of recurring events.
const ImportSettings k2026{{{2026, 1, 1}, {2026, 12, 31}}};

std::string calendarOf(const std::string& events) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + events + "END:VCALENDAR\r\n";
}
std::string eventOf(const std::string& lines) {
    return "BEGIN:VEVENT\r\n" + lines + "END:VEVENT\r\n";
}

// Whether the import read the calendar and saved every month it changed.
::testing::AssertionResult savedAll(const Result<ImportReport>& imported) {
    if (!imported) return ::testing::AssertionFailure() << "refused: " << imported.error().message;
    if (imported->saveFailure) {
        return ::testing::AssertionFailure()
               << "a save failed: " << imported->saveFailure->error.message;
    }
    return ::testing::AssertionSuccess();
}

// Month file name -> its records (slot index -> 32 text bytes).
using Books = std::map<std::string, std::map<int, std::string>>;

// The appointments of one month file: {day, slot, text}.
std::map<int, std::string> book(std::initializer_list<std::tuple<int, int, std::string>> list) {
    std::map<int, std::string> records;
    for (const auto& [day, slot, text] : list)
        records[testing::recordIndex(day, slot)] = padded(text, 32);
    return records;
}

Books booksIn(const TempDir& dir) {
    Books books;
    for (const std::string& name : entriesOf(dir.path())) {
        books[name] = monthRecords(dir.read(name));
    }
    return books;
}

ino_t inodeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

// Local time is New York's throughout: EST (-5) in winter, EDT (-4) in summer.
class IcsImport : public ::testing::Test {
  protected:
    ScopedTimeZone zone{"America/New_York"};
    TempDir dir;
};

TEST_F(IcsImport, StartsInUtcAndInZonesOfTheFileOrTheSystemTakeTheirLocalSlot) {
    const Result<ImportReport> report = importIcs(dir.path(), icsFixture("zones.ics"), k2026);
    ASSERT_TRUE(savedAll(report));
    EXPECT_EQ(report->added, 11);
    EXPECT_EQ(booksIn(dir),
              (Books{
                  {"Jan2026apt.dat", book({{12, 3, "UTC start"},  // 14:00Z
                                           {12, 5, "Berlin from the system"},
                                           {12, 6, "Nowhere"},  // as local time
                                           {12, 7, "Climbing out"},
                                           {12, 9, "Zone of the file"},   // +03:00
                                           {12, 11, "The file's Paris"},  // its own +00:00
                                           {12, 14, "Floating"},
                                           {12, 21, "Tokyo morning"},      // the day before
                                           {31, 15, "Tokyo February"}})},  // the month before
                  {"Jul2026apt.dat", book({{13, 3, "Summer time"},         // 13:00Z in EDT
                                           {14, 5, "Eastern summer of the file"}})},
              }));
    EXPECT_EQ(report->lines,
              (Lines{"\"Nowhere\" 2026-01-12 10:30 Mars/Olympus_Mons: unknown time zone, taken "
                     "as local time",
                     // A zone name is no path: it cannot climb about the zone files.
                     "\"Climbing out\" 2026-01-12 11:00 Asia/../Asia/Tokyo: unknown time zone, "
                     "taken as local time"}));
}

TEST_F(IcsImport, EventsWithoutASlotOrOutsideTheBookAreSkippedAndSaidSo) {
    const Result<ImportReport> report = importIcs(dir.path(), icsFixture("kinds.ics"), k2026);
    ASSERT_TRUE(savedAll(report));
    EXPECT_EQ(
        booksIn(dir),
        (Books{{"Mar2026apt.dat",
                book({{2, 1, "First slot"}, {2, 14, "Quarter to three"}, {2, 22, "Last slot"}})}}));
    EXPECT_EQ(report->lines,
              (Lines{
                  "\"Too early\" 2026-03-02 07:59: no slot (before 8:00 AM or from 7:00 PM)",
                  "\"Too late\" 2026-03-02 19:00: no slot (before 8:00 AM or from 7:00 PM)",
                  "\"Holiday\" 2026-03-03: all-day event",
                  "\"Called off\" 2026-03-02 10:00: cancelled",
                  "\"No start\": no start time",
                  "\"Year nought\" 0000-03-02 10:00: outside the years 1 to 9999",
                  "\"Month 52\" 5496-52-73 08:00: no such date or time",
                  "\"February the 30th\" 2026-02-30 09:00: no such date or time",
                  "\"Broken rule\" 2026-03-02 11:00: its recurrence cannot be read",
              }));
}

TEST_F(IcsImport, RecurringEventsGiveEachOccurrenceForTwelveMonths) {
    const Result<ImportReport> report = importIcs(dir.path(), icsFixture("recurring.ics"), k2026);
    ASSERT_TRUE(savedAll(report));
    Books expected{
        {"Jan2026apt.dat",
         book({{5, 3, "Weekly five"},  // COUNT=5 less the EXDATE of the 19th
               {12, 3, "Weekly five"},
               {26, 3, "Weekly five"},
               {6, 5, "Monthly open"},  // no end: Jan 6 to Dec 6
               {7, 3, "Daily until"},   // 15:00 Berlin, until 14:00Z on the 9th
               {8, 3, "Daily until"},
               {9, 3, "Daily until"},
               {8, 7, "Extra dates"},  // its start and two RDATEs
               {10, 7, "Extra dates"},
               {11, 8, "Extra dates"},
               {5, 11, "Daily three"},  // the 6th moved to 16:00, the 7th cancelled
               {6, 17, "Moved later"}})},
        {"Feb2026apt.dat", book({{2, 3, "Weekly five"}, {6, 5, "Monthly open"}})},
    };
    for (const char* month :
         {"Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}) {
        expected[std::string(month) + "2026apt.dat"] = book({{6, 5, "Monthly open"}});
    }
    EXPECT_EQ(booksIn(dir), expected);
    EXPECT_EQ(report->added, 24);
    EXPECT_EQ(report->lines,
              (Lines{"\"Daily three\" 2026-01-07 13:00: cancelled",
                     "\"Before the book opens\" 2026-02-01 07:00 and 9 later occurrences: no "
                     "slot (before 8:00 AM or from 7:00 PM)"}));
}

TEST_F(IcsImport, SummariesBecomeCodePage437TextOf32Characters) {
    const Result<ImportReport> report = importIcs(dir.path(), icsFixture("text.ics"), k2026);
    ASSERT_TRUE(savedAll(report));
    EXPECT_EQ(booksIn(dir),
              (Books{{"Mar2026apt.dat",
                      book({{2, 1, "Lunch, then; coffee \\ cake"},
                            {2, 2, "5? ?? ? caf\x82 \xAB"},
                            {2, 3, "A summary of forty characters, t"},
                            {2, 4, "Thirty-two characters, no more.!"},
                            {2, 5, "   indented"},
                            {2, 6, ""},            // SUMMARY: with nothing after it
                            {2, 7, "(no title)"},  // no SUMMARY
                            {2, 8, "one?two"},
                            {2, 9, "Folded middle, caf\x82 au lait"},  // folded inside the é
                            {2, 10, "  two blanks"},
                            {2, 11, "bell? and escape?[2J, long enoug"}})}}));
    // The report shows the whole summary, with no control character in it.
    EXPECT_EQ(report->lines,
              (Lines{"\"A summary of forty characters, to be cut\" 2026-03-02 09:00: cut to 32 "
                     "characters",
                     "\"bell? and escape?[2J, long enough to be cut\" 2026-03-02 13:00: cut to "
                     "32 characters"}));
}

// What the book holds stays: another text in a slot is kept, the same text is no change, a
// name in other letter case is kept, and the file's other records stay as they were.
TEST_F(IcsImport, AppointmentsInTheBookAreKept) {
    dir.write("MAR2026APT.DAT",
              records({record(testing::recordIndex(2, 1), "First slot"),
                       record(testing::recordIndex(2, 14), "Dentist"),
                       record(testing::recordIndex(31, 22), "day 31"),
                       record(testing::recordIndex(5, 3), std::string(32, '\xB1'))}));
    const Result<ImportReport> report = importIcs(dir.path(), icsFixture("kinds.ics"), k2026);
    ASSERT_TRUE(savedAll(report));
    EXPECT_EQ(report->added, 1);
    EXPECT_EQ(report->alreadyIn, 1);
    EXPECT_EQ(booksIn(dir), (Books{{"MAR2026APT.DAT", book({{2, 1, "First slot"},
                                                            {2, 14, "Dentist"},
                                                            {2, 22, "Last slot"},
                                                            {31, 22, "day 31"},
                                                            {5, 3, std::string(32, '\xB1')}})}}));
    EXPECT_EQ(report->lines.at(1), "\"Quarter to three\" 2026-03-02 14:45: slot taken");
}

TEST_F(IcsImport, ImportingTheSameCalendarTwiceChangesNothing) {
    for (const char* name : {"zones.ics", "kinds.ics", "recurring.ics", "text.ics"}) {
        TempDir target;
        const std::string text = icsFixture(name);
        const Result<ImportReport> first = importIcs(target.path(), text, k2026);
        ASSERT_TRUE(savedAll(first)) << name;
        const Books before = booksIn(target);
        std::map<std::string, ino_t> inodes;
        for (const auto& [file, _] : before) inodes[file] = inodeOf(target.file(file));

        const Result<ImportReport> second = importIcs(target.path(), text, k2026);
        ASSERT_TRUE(savedAll(second)) << name;
        EXPECT_EQ(second->added, 0) << name;
        EXPECT_EQ(second->alreadyIn, first->added) << name;
        EXPECT_EQ(booksIn(target), before) << name;
        for (const auto& [file, inode] : inodes) {
            EXPECT_EQ(inodeOf(target.file(file)), inode) << file << " was written again";
        }
        for (const std::string& line : second->lines) {
            EXPECT_EQ(line.find("cut to 32"), std::string::npos) << line;
        }
    }
}

// The organiser saves the month while the import waits for the write lock: the import reads
// the month afresh under the lock, so the organiser's appointments stay, one in a slot the
// import meant to fill too, and the import's other addition joins them.
TEST_F(IcsImport, AMonthSavedByAnotherProgramDuringTheImportKeepsItsAppointments) {
    const std::string text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
        "BEGIN:VEVENT\r\nDTSTART:20260105T090000\r\nSUMMARY:Standup\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nDTSTART:20260105T100000\r\nSUMMARY:Review\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    platform::DirectoryWriteLock real(dir.path(), std::chrono::seconds(10));
    testing::WatchedLock lock(real);
    std::future<void> asked = lock.asked();
    std::optional<testing::OtherWriter> organiser;
    organiser.emplace(dir.path());
    std::optional<Result<ImportReport>> imported;
    std::thread import([&] { imported = importIcs(dir.path(), text, k2026, &lock); });
    const bool waits = asked.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (waits) {
        dir.write("Jan2026apt.dat",
                  records({record(testing::recordIndex(5, 3), "Typed in the organiser"),
                           record(testing::recordIndex(6, 1), "Also typed")}));
    }
    organiser.reset();
    import.join();
    ASSERT_TRUE(waits) << "the import never asked for the write lock";

    ASSERT_TRUE(imported);
    const Result<ImportReport>& report = *imported;
    ASSERT_TRUE(savedAll(report));
    EXPECT_EQ(report->added, 1);
    EXPECT_EQ(report->lines, (Lines{"Jan2026apt.dat: 1 slot was filled by another program "
                                    "during the import and kept"}));
    EXPECT_EQ(booksIn(dir), (Books{{"Jan2026apt.dat", book({{5, 3, "Typed in the organiser"},
                                                            {5, 5, "Review"},
                                                            {6, 1, "Also typed"}})}}));
}

// A month file that stands there but cannot be read (a directory in its place, which even
// root cannot read) is not written over, and the import stops before any file is written.
TEST_F(IcsImport, UnreadableMonthFileRefusesTheWholeImport) {
    ASSERT_EQ(::mkdir(dir.file("Jul2026apt.dat").c_str(), 0755), 0);
    const Result<ImportReport> report = importIcs(dir.path(), icsFixture("zones.ics"), k2026);
    ASSERT_FALSE(report);
    EXPECT_EQ(report.error().message,
              "Cannot read " + dir.file("Jul2026apt.dat") + ": Is a directory; nothing imported");
    EXPECT_EQ(entriesOf(dir.path()), (std::set<std::string>{"Jul2026apt.dat"}));
}

// Every month is decided and encoded before the first is written; a save that fails after
// others were written stops the import, and the report says which files were written and
// which were not. (March's file is a link into a directory that does not exist: it reads as
// missing, and cannot be saved.)
TEST_F(IcsImport, ASaveThatFailsAfterOthersSaysWhatWasWrittenAndWhatWasNot) {
    ASSERT_EQ(::symlink("no-such-directory/target", dir.file("Mar2026apt.dat").c_str()), 0);
    const std::string text = calendarOf(eventOf("UID:a\r\nDTSTART:20260105T090000\r\n") +
                                        eventOf("UID:b\r\nDTSTART:20260305T090000\r\n") +
                                        eventOf("UID:c\r\nDTSTART:20260405T090000\r\n"));
    const Result<ImportReport> report = importIcs(dir.path(), text, k2026);
    ASSERT_TRUE(report) << report.error().message;
    EXPECT_EQ(report->added, 1);
    EXPECT_EQ(report->lines, Lines{});
    ASSERT_TRUE(report->saveFailure);
    const SaveFailure& failed = *report->saveFailure;
    EXPECT_EQ(failed.error.message.rfind("Cannot save " + dir.file("Mar2026apt.dat") + ": ", 0), 0u)
        << failed.error.message;
    EXPECT_EQ(failed.saved, Lines{dir.file("Jan2026apt.dat")});
    EXPECT_EQ(failed.notSaved, (Lines{dir.file("Mar2026apt.dat"), dir.file("Apr2026apt.dat")}));
    // What the command prints: the failure and which files were written, after the counts.
    std::ostringstream out;
    TempDir again;
    ASSERT_EQ(::symlink("no-such-directory/target", again.file("Mar2026apt.dat").c_str()), 0);
    EXPECT_EQ(importIcs(again.path(), text, k2026, out), 1);
    const std::string printed = out.str();
    const std::string tail = "\nSaved: " + again.file("Jan2026apt.dat") +
                             "\nNot saved: " + again.file("Mar2026apt.dat") + ", " +
                             again.file("Apr2026apt.dat") + "\n";
    EXPECT_EQ(printed.rfind(
                  "Added 1 appointment.\nCannot save " + again.file("Mar2026apt.dat") + ": ", 0),
              0u)
        << printed;
    ASSERT_GE(printed.size(), tail.size()) << printed;
    EXPECT_EQ(printed.substr(printed.size() - tail.size()), tail) << printed;
    EXPECT_EQ(entriesOf(dir.path()), (std::set<std::string>{"Jan2026apt.dat", "Mar2026apt.dat"}));
    EXPECT_EQ(monthRecords(dir.read("Jan2026apt.dat")), book({{5, 3, "(no title)"}}));
}

TEST_F(IcsImport, TextThatIsNoCalendarIsRefusedAndNothingWritten) {
    const std::string event =
        "BEGIN:VEVENT\r\nDTSTART:20260105T090000\r\nSUMMARY:x\r\n"
        "END:VEVENT\r\n";
    const std::string calendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + event + "END:VCALENDAR\r\n";
    const std::string cases[] = {
        "",
        "garbage\n",
        std::string("\x00\x01\x02\xFF\xFE binary", 11),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Somebody\r\nEND:VCARD\r\n",
        event,                                     // an event outside a calendar
        calendar.substr(0, calendar.size() - 15),  // cut before END:VCALENDAR
        calendar.substr(0, 40) + std::string(1, '\0') + calendar.substr(40),
        "END:VCALENDAR\r\n",
    };
    for (const std::string& text : cases) {
        const Result<ImportReport> report = importIcs(dir.path(), text, k2026);
        ASSERT_FALSE(report) << text;
        EXPECT_EQ(report.error().message.rfind("Not iCalendar text: ", 0), 0u)
            << report.error().message;
    }
    EXPECT_TRUE(entriesOf(dir.path()).empty());
    EXPECT_TRUE(savedAll(importIcs(dir.path(), calendar, k2026)));
}

// A calendar cut anywhere (a download broken off) is refused, unless the cut falls after
// its end: no half of a calendar is ever imported.
TEST_F(IcsImport, ACalendarCutShortIsNeverHalfImported) {
    const std::string text = icsFixture("recurring.ics");
    const std::size_t end = text.rfind("END:VCALENDAR");
    for (std::size_t cut = 0; cut < text.size(); cut += 7) {
        TempDir target;
        const Result<ImportReport> report = importIcs(target.path(), text.substr(0, cut), k2026);
        if (cut < end + 13) {
            EXPECT_FALSE(report) << "cut at " << cut;
            EXPECT_TRUE(entriesOf(target.path()).empty()) << "cut at " << cut;
        } else {
            EXPECT_TRUE(savedAll(report)) << "cut at " << cut;
        }
    }
}

// Every month of a book, exported and imported into an empty directory, gives the same
// files byte for byte (the organiser's names; texts without byte 0).
TEST_F(IcsImport, ExportThenImportGivesTheSameMonthFiles) {
    TempDir book;
    std::vector<std::uint8_t> everyByte;
    for (int b = 1; b < 256; ++b) everyByte.push_back(static_cast<std::uint8_t>(b));
    std::vector<std::uint8_t> january;
    for (std::size_t start = 0, day = 1; start < everyByte.size(); start += 32, ++day) {
        std::string text(
            everyByte.begin() + static_cast<long>(start),
            everyByte.begin() + static_cast<long>(std::min(start + 32, everyByte.size())));
        const auto r = record(testing::recordIndex(static_cast<int>(day), 9), text);
        january.insert(january.end(), r.begin(), r.end());
    }
    const std::vector<std::uint8_t> march = records({
        record(testing::recordIndex(1, 1), "   leading blanks"),
        record(testing::recordIndex(1, 2), ""),
        record(testing::recordIndex(1, 3), "Thirty-two characters, no more.!"),
        record(testing::recordIndex(1, 4), "Commas, semicolons; \\ and \"quotes\""),
        record(testing::recordIndex(31, 22), std::string(32, '\xCD')),
    });
    book.write("Jan2026apt.dat", january);
    book.write("Mar85apt.dat", march);
    book.write("Feb2024apt.dat", record(testing::recordIndex(29, 12), "Leap day"));
    book.write("Jan0001apt.dat", record(1, "The first slot of all"));
    book.write("Dec9999apt.dat", record(682, "The last slot of all"));

    const IcsExport exported = exportIcs(book.path(), std::nullopt, 0);
    ASSERT_TRUE(exported.ok) << exported.error;
    const Result<ImportReport> report = importIcs(dir.path(), exported.text, k2026);
    ASSERT_TRUE(savedAll(report));
    EXPECT_EQ(report->lines, Lines{});
    EXPECT_EQ(entriesOf(dir.path()), entriesOf(book.path()));
    for (const std::string& name : entriesOf(book.path())) {
        EXPECT_EQ(dir.read(name), book.read(name)) << name;
    }
}

// Byte 0 shows as a blank, and comes back as one: such a file does not round-trip.
TEST_F(IcsImport, AByteZeroComesBackAsABlank) {
    TempDir book;
    book.write("Jan2026apt.dat", record(1, std::string("a\0b", 3)));
    const Result<ImportReport> report =
        importIcs(dir.path(), exportIcs(book.path(), {}, 0).text, k2026);
    EXPECT_EQ(report->added, 1);
    EXPECT_EQ(dir.read("Jan2026apt.dat"), record(1, "a b"));
}

// CR LF as the standard has it, LF alone as many programs write, CR alone as old Macs did,
// and a byte order mark in front.
TEST_F(IcsImport, LineEndsOfEveryKindAreRead) {
    const std::string lines[] = {"BEGIN:VCALENDAR",
                                 "VERSION:2.0",
                                 "BEGIN:VEVENT",
                                 "UID:x",
                                 "DTSTART:20260105T090000",
                                 "SUMMARY:  Folded",
                                 " once",
                                 "END:VEVENT",
                                 "END:VCALENDAR"};
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
            std::string text = mark;
            for (const std::string& line : lines) text += line + end;
            TempDir target;
            const Result<ImportReport> report = importIcs(target.path(), text, k2026);
            ASSERT_TRUE(savedAll(report));
            EXPECT_EQ(monthRecords(target.read("Jan2026apt.dat")), book({{5, 3, "  Foldedonce"}}));
        }
    }
}

TEST_F(IcsImport, ReportAndExitStatus) {
    std::ostringstream out;
    EXPECT_EQ(importIcs(dir.path(), icsFixture("kinds.ics"), k2026, out), 0);
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "Added 3 appointments.");
    out.str("");
    EXPECT_EQ(importIcs(dir.path(), icsFixture("kinds.ics"), k2026, out), 0);
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "Added 0 appointments; 3 already there.");
    out.str("");
    EXPECT_EQ(importIcs(dir.path(), "garbage", k2026, out), 1);
    EXPECT_EQ(out.str(), "Not iCalendar text: no complete VCALENDAR in it; nothing imported\n");
}

// A rule that repeats every second gives each slot of the window once, at the level of the
// half hour (the first and the last second of each), from its start at 9:00 on the 5th, and
// stops once every slot it can reach is filled: at 6:30 PM on the 6th, the window's last day.
TEST_F(IcsImport, ARuleOfEverySecondFillsEachSlotOfTheWindowOnce) {
    const std::string text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:s\r\n"
        "DTSTART:20260105T090000\r\nRRULE:FREQ=SECONDLY\r\nSUMMARY:Tick\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    const Result<ImportReport> report = importIcs(dir.path(), text, {{{2026, 1, 5}, {2026, 1, 6}}});
    ASSERT_TRUE(savedAll(report));
    EXPECT_EQ(report->added, 20 + 22);  // 9:00 to 6:30 on the 5th, all of the 6th
    EXPECT_EQ(report->movedStarts, 0);
    ASSERT_EQ(report->lines.size(), 1u);
    // From 7:00 PM to 8:00 AM, 26 half hours of two.
    EXPECT_EQ(report->lines[0].substr(0, 31), "\"Tick\" 2026-01-05 19:00 and 51 ");
}

TEST(IcsImportWindow, DefaultRunsFromTwelveMonthsBeforeToTwentyFourAfter) {
    struct Case {
        Date today;
        ImportWindow window;
    };
    const Case cases[] = {
        {{2026, 12, 31}, {{2025, 12, 1}, {2028, 12, 31}}},
        {{2026, 1, 1}, {{2025, 1, 1}, {2028, 1, 31}}},
        {{2024, 2, 29}, {{2023, 2, 1}, {2026, 2, 28}}},
        {{2026, 2, 10}, {{2025, 2, 1}, {2028, 2, 29}}},  // a leap February at the end
        {{1, 3, 5}, {{1, 1, 1}, {3, 3, 31}}},            // the calendar's first year
        {{9999, 6, 1}, {{9998, 6, 1}, {9999, 12, 31}}},  // and its last
    };
    for (const Case& c : cases) {
        EXPECT_EQ(defaultImportWindow(c.today), c.window)
            << c.today.year << "-" << c.today.month << "-" << c.today.day;
    }
}

TEST(IcsImportWindow, FromAndToMoveItsEndsAndNeverRunItBackwards) {
    struct Case {
        std::optional<Date> from, to;
        ImportWindow window;
    };
    const Date today{2026, 12, 31};
    const Case cases[] = {
        {std::nullopt, std::nullopt, {{2025, 12, 1}, {2028, 12, 31}}},
        {Date{2020, 1, 6}, std::nullopt, {{2020, 1, 6}, {2028, 12, 31}}},
        {std::nullopt, Date{2027, 3, 15}, {{2025, 12, 1}, {2027, 3, 15}}},
        {Date{2024, 5, 1}, Date{2024, 5, 31}, {{2024, 5, 1}, {2024, 5, 31}}},
        {Date{2030, 7, 4}, std::nullopt, {{2030, 7, 4}, {2032, 7, 31}}},   // past the default
        {std::nullopt, Date{2020, 2, 10}, {{2019, 2, 1}, {2020, 2, 10}}},  // before it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(importWindow(today, c.from, c.to), c.window)
            << (c.from ? c.from->year : 0) << " " << (c.to ? c.to->year : 0);
    }
}

// Recurring events give what falls in the window and count the rest; single events are taken
// whatever their date. The window is Monday 2026-03-02 to Sunday 2026-03-15.
TEST_F(IcsImport, RecurringEventsGiveTheirOccurrencesInTheWindowAndCountTheRest) {
    const ImportSettings twoWeeks{{{2026, 3, 2}, {2026, 3, 15}}};
    struct Case {
        std::string lines;  // of the one event
        std::map<int, std::string> march;
        int outside;
    };
    const std::string m = "SUMMARY:M\r\n";
    const Case cases[] = {
        // Weekly since 2020-01-06, a Monday: 321 Mondays before the window.
        {"DTSTART:20200106T090000\r\nRRULE:FREQ=WEEKLY\r\n" + m, book({{2, 3, "M"}, {9, 3, "M"}}),
         321},
        // Ended before the window: all outside, nothing written.
        {"DTSTART:20200106T090000\r\nRRULE:FREQ=WEEKLY;COUNT=10\r\n" + m, {}, 10},
        // Every other day from February 1st to the end of the window's first week.
        {"DTSTART:20260201T100000\r\nRRULE:FREQ=DAILY;INTERVAL=2;UNTIL=20260308T235959\r\n" + m,
         book({{3, 5, "M"}, {5, 5, "M"}, {7, 5, "M"}}), 15},
        // Every 90 minutes, from a start inside the window: the slots of those in the day.
        {"DTSTART:20260314T170000\r\nRRULE:FREQ=MINUTELY;INTERVAL=90\r\n" + m,
         // 17:00 and 18:30 on the 14th, then 8:00, 9:30, 11:00 ... 18:30 on the 15th
         book({{14, 19, "M"},
               {14, 22, "M"},
               {15, 1, "M"},
               {15, 4, "M"},
               {15, 7, "M"},
               {15, 10, "M"},
               {15, 13, "M"},
               {15, 16, "M"},
               {15, 19, "M"},
               {15, 22, "M"}}),
         0},
        // An RDATE outside the window counts; its start and an RDATE inside are taken.
        {"DTSTART:20260310T110000\r\nRDATE:20250310T110000,20260311T110000\r\n" + m,
         book({{10, 7, "M"}, {11, 7, "M"}}), 1},
        // Monthly on the 30th of February never happens.
        {"DTSTART:20260130T090000\r\nRRULE:FREQ=MONTHLY;BYMONTH=2;BYMONTHDAY=30\r\n" + m, {}, 1},
        // A single event long before the window is taken.
        {"DTSTART:19990302T090000\r\n" + m, {}, 0},
    };
    for (const Case& c : cases) {
        TempDir target;
        const Result<ImportReport> report =
            importIcs(target.path(), calendarOf(eventOf("UID:u\r\n" + c.lines)), twoWeeks);
        ASSERT_TRUE(savedAll(report)) << c.lines;
        EXPECT_EQ(report->outsideWindow, c.outside) << c.lines;
        const Books books = booksIn(target);
        const auto it = books.find("Mar2026apt.dat");
        const std::map<int, std::string> none;
        EXPECT_EQ(it == books.end() ? none : it->second, c.march) << c.lines;
    }
}

// The report names the window and counts what it changed: characters outside the PC set,
// summaries cut, starts moved to their slot's half hour; an event without a summary is
// "(no title)", and a time zone nobody knows is local time.
TEST_F(IcsImport, TheReportCountsWhatTheImportChanged) {
    const std::string text = calendarOf(
        eventOf("UID:a\r\nDTSTART:20260302T141500\r\nSUMMARY:Caf\u00e9 5\u20ac\r\n") +
        eventOf("UID:b\r\nDTSTART:20260302T080000\r\nSUMMARY:" + std::string(40, 'x') + "\r\n") +
        eventOf("UID:c\r\nDTSTART:20260302T090000\r\n") +
        eventOf("UID:d\r\nDTSTART;TZID=Nowhere/Atlantis:20260302T100000\r\nSUMMARY:Z\r\n") +
        eventOf("UID:e\r\nDTSTART:20250302T110000\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:Y\r\n"));
    std::ostringstream out;
    EXPECT_EQ(importIcs(dir.path(), text, {{{2026, 1, 1}, {2026, 12, 31}}}, out), 0);
    EXPECT_EQ(out.str(),
              "Added 5 appointments.\n"
              "Recurring events followed from 2026-01-01 to 2026-12-31; 1 occurrence outside it "
              "left out.\n"
              "1 summary with characters outside the PC set, shown as '?'.\n"
              "1 summary cut to 32 characters.\n"
              "1 start moved to the half hour of their slot (14:15 is in the 2:00 slot).\n"
              "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\" 2026-03-02 08:00: cut to 32 "
              "characters\n"
              "\"Z\" 2026-03-02 10:00 Nowhere/Atlantis: unknown time zone, taken as local time\n");
    EXPECT_EQ(monthRecords(dir.read("Mar2026apt.dat")), book({{2, 1, std::string(32, 'x')},
                                                              {2, 3, "(no title)"},
                                                              {2, 5, "Z"},
                                                              {2, 7, "Y"},
                                                              {2, 13, "Caf\x82 5?"}}));
}

}  // namespace
}  // namespace korvelda::cli
