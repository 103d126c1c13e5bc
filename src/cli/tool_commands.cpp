#include "cli/tool_commands.hpp"

#include <algorithm>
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
    if (options.exportFrom != options.exportTo) {
        return Outcome{1, "",
                       "korvelda: a range of months cannot be exported yet: give one month\n"};
    }
    IcsExport calendar = exportIcs(options.dataDir, options.exportFrom, now);
    if (!calendar.ok) return Outcome{1, "", "korvelda: " + calendar.error + "\n"};
    return Outcome{0, std::move(calendar.text), ""};
}

Outcome importCalendar(const Options& options, std::string_view text, WriteLock& writeLock) {
    std::ostringstream report;
    const int status = importIcs(options.dataDir, text, report, &writeLock);
    // Every line the program writes on standard error begins with its name.
    std::string err;
    const std::string lines = report.str();
    for (std::size_t at = 0; at < lines.size();) {
        const std::size_t end = std::min(lines.find('\n', at), lines.size());
        err += "korvelda: " + lines.substr(at, end - at) + "\n";
        at = end + 1;
    }
    return Outcome{status, "", err};
}

}  // namespace korvelda::cli
