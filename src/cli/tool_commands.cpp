/*
 * Runs the calendar export and import and turns their results into an Outcome with exit status and
 * error text. The export checks the data directory first, then writes straight to the caller's
 * stream. The import collects its report in memory and passes it on as error text, each line
 * prefixed.
 */
#include "cli/tool_commands.hpp"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>

#include "cli/ical_export.hpp"
#include "cli/ical_import.hpp"
#include "core/dates.hpp"

namespace korvelda::cli {

std::optional<Outcome> runToolCommand(const Options& options, std::time_t now, std::ostream& out) {
    if (options.mode != Mode::ExportIcs) return std::nullopt;
    if (const auto problem = dataDirProblem(options.dataDir)) {
        return Outcome{2, "", "korvelda: " + *problem + "\n"};
    }
    std::optional<MonthRange> months;
    if (options.exportFrom) {
        months = MonthRange{*options.exportFrom, options.exportTo.value_or(*options.exportFrom)};
    }
    // Status 1 is a failed export, as against 2 for a data directory that cannot be used.
    if (const auto error = writeIcs(options.dataDir, months, now, out)) {
        return Outcome{1, "", "korvelda: " + error->message + "\n"};
    }
    return Outcome{};
}

Outcome importCalendar(const Options& options, std::string_view text, WriteLock& writeLock,
                       const Date& today, const ElapsedTime& elapsed) {
    std::ostringstream report;
    const ImportSettings settings{
        importWindow(today, options.importFrom, options.importTo), {}, elapsed};
    const int status = importIcs(options.dataDir, text, settings, report, &writeLock);
    // Every line the program writes on standard error begins with its name.
    std::string err;
    const std::string lines = report.str();
    for (std::size_t at = 0; at < lines.size();) {
        // A last line without a line end makes find return npos; min cuts that to the size, so the
        // line is still kept and the next start lies past the end, which stops the loop.
        const std::size_t end = std::min(lines.find('\n', at), lines.size());
        err += "korvelda: " + lines.substr(at, end - at) + "\n";
        at = end + 1;
    }
    return Outcome{status, "", err};
}

}  // namespace korvelda::cli
