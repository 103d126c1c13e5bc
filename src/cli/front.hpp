// The command-line front: what a run that does not open the screen prints, and its exit
// status. main reads the environment, the system clock and the locale, and hands them in.
#pragma once
#include <ctime>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "cli/date_arg.hpp"
#include "cli/options.hpp"
#include "core/error.hpp"

namespace korvelda::cli {

struct Outcome {
    int status = 0;
    std::string out;  // for standard output
    std::string err;  // for standard error
};

// Why dir cannot be the data directory ("cannot use DIR as the data directory: REASON");
// nullopt when it is a directory. Creates nothing.
std::optional<std::string> dataDirProblem(const std::string& dir);

// What the modes that only read and print do (--help, --version, --list, --notes), the text
// of --list and --notes in the character set `codeset` (nl_langinfo(CODESET) of the
// locale); nullopt for the modes that open the screen (the organiser, --keys) and for the
// helper program's tools (--export-ics, --import-ics: cli/tool_commands.hpp). `today` is
// the system clock's date, `now` its time.
std::optional<Outcome> runTextCommand(const Options& options, const Date& today, std::time_t now,
                                      std::string_view codeset);

// The calendar that --import-ics reads: its FILE whole, or standard input (`in`) for "-".
// Either the text or why it cannot be read ("cannot read FILE: REASON").
Result<std::string> readCalendarInput(const std::string& file, std::istream& in);

}  // namespace korvelda::cli
