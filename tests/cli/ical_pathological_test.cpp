// Each calendar built to make the import slow or greedy, at about 1 MB: the import ends in
// a bounded time and memory (ten times what bench/ical_bench measures, for a loaded
// machine), says what it did, and a refusal leaves the directory's files as they were.
#include "cli/ical_pathological.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <sstream>

#include "cli/ical_import.hpp"
#include "cli/ical_support.hpp"
#include "support/harness.hpp"
#include "support/records.hpp"

namespace korvelda::cli {
namespace {

using korvelda::testing::entriesOf;
using korvelda::testing::record;
using korvelda::testing::ScopedTimeZone;
using korvelda::testing::TempDir;

long peakKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(IcsImportCost, EachCostlyCalendarEndsSoonWithItsReport) {
    const ScopedTimeZone zone{"Europe/Berlin"};
    for (const testing::Pathological& p : testing::pathologicalCalendars(std::size_t{1} << 20)) {
        TempDir dir;
        const auto kept = record(testing::recordIndex(5, 1), "Kept");
        dir.write("Jan2026apt.dat", kept);
        const auto began = std::chrono::steady_clock::now();
        const ImportSettings settings{{{2025, 12, 1}, {2028, 12, 31}}, {}, [began] {
                                          return std::chrono::steady_clock::now() - began;
                                      }};
        const long peakBefore = peakKilobytes();
        std::ostringstream report;
        const int status = importIcs(dir.path(), p.text, settings, report);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;

        EXPECT_EQ(status, p.refused ? 1 : 0) << p.name << ": " << report.str().substr(0, 2000);
        EXPECT_NE(report.str().find(p.reportPart), std::string::npos)
            << p.name << ": " << report.str().substr(0, 2000);
        EXPECT_LT(took.count(), 10.0) << p.name;
        EXPECT_LT(peakKilobytes() - peakBefore, 500 * 1024) << p.name << " (kB more at its peak)";
        if (p.refused) {
            EXPECT_EQ(entriesOf(dir.path()), (std::set<std::string>{"Jan2026apt.dat"})) << p.name;
            EXPECT_EQ(dir.read("Jan2026apt.dat"), kept) << p.name;
        }
        std::printf("%-34s %7zu bytes %7.3f s  %s\n", p.name.c_str(), p.text.size(), took.count(),
                    report.str().substr(0, report.str().find('\n')).c_str());
    }
}

// Only following a recurrence spends the budget's time: a large calendar of single events
// is taken whole however long reading it takes, also after a costly rule spent the budget.
// The clock here moves 10 ms at every look, so any look outside a recurrence would spend the
// second within a hundred events.
TEST(IcsImportCost, SingleEventsAreTakenWholeHoweverLongTheReadingTakes) {
    const ScopedTimeZone zone{"Europe/Berlin"};
    std::string events;
    const auto single = [&](int day, int hour) {
        const auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
        const std::string start = "202601" + two(day) + "T" + two(hour);
        events += "BEGIN:VEVENT\r\nUID:s" + start + "\r\nDTSTART:" + start +
                  "0000\r\nSUMMARY:Single\r\nEND:VEVENT\r\n";
    };
    for (int day = 1; day <= 14; ++day)
        for (int hour = 8; hour <= 18; ++hour) single(day, hour);
    events +=
        "BEGIN:VEVENT\r\nUID:costly\r\nDTSTART:00010101T090000\r\n"
        "RRULE:FREQ=SECONDLY;COUNT=2000000000;BYHOUR=9\r\nSUMMARY:Costly\r\nEND:VEVENT\r\n";
    for (int day = 15; day <= 28; ++day)
        for (int hour = 8; hour <= 18; ++hour) single(day, hour);
    const std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + events + "END:VCALENDAR\r\n";

    TempDir dir;
    auto ticks = std::make_shared<std::int64_t>(0);
    const ImportSettings settings{{{2026, 1, 1}, {2026, 12, 31}}, {}, [ticks] {
                                      return std::chrono::milliseconds{10 * ++*ticks};
                                  }};
    std::ostringstream report;
    EXPECT_EQ(importIcs(dir.path(), text, settings, report), 0) << report.str();
    EXPECT_NE(report.str().find("Added 308 appointments."), std::string::npos) << report.str();
    EXPECT_NE(report.str().find("\"Costly\" 0001-01-01 09:00: not imported: too costly to follow"),
              std::string::npos)
        << report.str();
}

// The fuzzer starts from the small form of each (tests/fuzz/corpus/ical_import/costly_*).
TEST(IcsImportCost, TheFuzzerHasTheSmallFormOfEachAmongItsSeeds) {
    for (const testing::Pathological& p : testing::pathologicalCalendars(0)) {
        EXPECT_EQ(testing::icsFixture("../../fuzz/corpus/ical_import/costly_" + p.name + ".ics"),
                  p.text)
            << p.name;
    }
}

}  // namespace
}  // namespace korvelda::cli
