// Each calendar built to make the import slow or greedy, at about 1 MB: the import ends in
// a bounded time and memory (ten times what bench/ical_bench measures, for a loaded
// machine), says what it did, and a refusal leaves the directory's files as they were.
#include "cli/ical_pathological.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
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
