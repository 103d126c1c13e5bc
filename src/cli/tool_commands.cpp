#include "cli/tool_commands.hpp"

#include <sstream>
#include <string>
#include <utility>

#include "cli/ical_export.hpp"
#include "cli/ical_import.hpp"

namespace korvelda::cli {

std::optional<Outcome> runToolCommand(const Options& options, std::time_t now, std::ostream& out) {
    if (options.mode != Mode::ExportIcs) return std::nullopt;
    if (const auto problem = dataDirProblem(options.dataDir)) {
        return Outcome{2, "", "korvelda: " + *problem + "\n"};
    }
    std::optional<MonthRange> months;
    if (options.exportMonth) months = MonthRange{*options.exportMonth, *options.exportMonth};
    if (const auto error = writeIcs(options.dataDir, months, now, out)) {
        return Outcome{1, "", "korvelda: " + *error + "\n"};
    }
    return Outcome{};
}

Outcome importCalendar(const Options& options, std::string_view text, WriteLock& writeLock,
                       const Date& today, const ElapsedTime& elapsed) {
    std::ostringstream report;
    const ImportSettings settings{defaultImportWindow(today), {}, elapsed};
    const int status = importIcs(options.dataDir, text, settings, report, &writeLock);
    return Outcome{status, "", report.str()};
}

}  // namespace korvelda::cli
