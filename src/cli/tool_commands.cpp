#include "cli/tool_commands.hpp"

#include <sstream>
#include <string>
#include <utility>

#include "cli/ical_export.hpp"
#include "cli/ical_import.hpp"

namespace korvelda::cli {

std::optional<Outcome> runToolCommand(const Options& options, std::time_t now) {
    if (options.mode != Mode::ExportIcs) return std::nullopt;
    if (const auto problem = dataDirProblem(options.dataDir)) {
        return Outcome{2, "", "korvelda: " + *problem + "\n"};
    }
    IcsExport calendar = exportIcs(options.dataDir, options.exportMonth, now);
    if (!calendar.ok) return Outcome{1, "", "korvelda: " + calendar.error + "\n"};
    return Outcome{0, std::move(calendar.text), ""};
}

Outcome importCalendar(const Options& options, std::string_view text, WriteLock& writeLock) {
    std::ostringstream report;
    const int status = importIcs(options.dataDir, text, report, &writeLock);
    return Outcome{status, "", report.str()};
}

}  // namespace korvelda::cli
