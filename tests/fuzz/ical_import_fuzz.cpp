// An iCalendar text of any bytes merged into an empty data directory: the import either
// refuses it and writes nothing, or saves month files that the organiser reads back as the
// appointments the report counts, each one record of a slot in use.
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/month_file.hpp"
#include "cli/ical_import.hpp"
#include "core/data_files.hpp"
#include "fuzz/fuzz_support.hpp"

using namespace korvelda;
using namespace korvelda::calendar;

// Recurring events over the years of the seeds, with the import's own budget and clock: an
// input that runs past libFuzzer's -timeout or -rss_limit_mb (run_fuzzers.sh) got past them.
std::chrono::steady_clock::time_point inputBegan;
const cli::ImportSettings kSettings{{{2025, 12, 1}, {2028, 12, 31}}, {}, [] {
                                        return std::chrono::steady_clock::now() - inputBegan;
                                    }};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static testing::TempDir dir;
    for (const std::string& name : testing::entriesOf(dir.path())) ::unlink(dir.file(name).c_str());

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    inputBegan = std::chrono::steady_clock::now();
    const Result<cli::ImportReport> imported = cli::importIcs(dir.path(), text, kSettings);
    const std::set<std::string> written = testing::entriesOf(dir.path());
    if (!imported) {
        FUZZ_CHECK(written.empty(), "a refused calendar writes nothing");
        return 0;
    }
    const cli::ImportReport& report = *imported;
    FUZZ_CHECK(!report.saveFailure, "an empty directory takes saves");

    int records = 0;
    for (const std::string& name : written) {
        const Result<std::optional<FileContents>> read = readDataFile(dir.file(name));
        FUZZ_CHECK(read && *read, "a saved month file reads");
        const std::vector<std::uint8_t>& bytes = (*read)->bytes;
        FUZZ_CHECK(bytes.size() % kMonthRecordSize == 0, "whole records");
        FUZZ_CHECK(encodeMonthFile(decodeMonthFile(bytes)) == bytes,
                   "a saved month file is in the organiser's own layout");
        records += static_cast<int>(bytes.size() / kMonthRecordSize);
    }
    FUZZ_CHECK(records == report.added, "every appointment added is one record on disk");
    return 0;
}
