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
#include "core/write_lock.hpp"

namespace korvelda::cli {

struct Outcome {
    int status = 0;
    std::string out;  // for standard output
    std::string err;  // for standard error
};

// Why dir cannot be the data directory ("cannot use DIR as the data directory: REASON");
// nullopt when it is a directory. Creates nothing.
std::optional<std::string> dataDirProblem(const std::string& dir);

// What the modes that only read and print do (--help, --version, --list, --notes,
// --export-ics), the text of --list and --notes in the character set `codeset`
// (nl_langinfo(CODESET) of the locale), the calendar in UTF-8 as iCalendar has it; nullopt
// for the modes that open the screen or write in the data directory (the organiser, --keys,
// --import-ics). `today` is the system clock's date, `now` its time (the export's
// time stamp).
std::optional<Outcome> runTextCommand(const Options& options, const Date& today, std::time_t now,
                                      std::string_view codeset);

// The calendar that --import-ics reads: its FILE whole, or standard input (`in`) for "-".
// Either the text or why it cannot be read.
struct CalendarInput {
    bool ok = false;
    std::string text;
    std::string error;  // "cannot read FILE: REASON"
};
CalendarInput readCalendarInput(const std::string& file, std::istream& in);

// --import-ics: the calendar merged into the month files, each under writeLock, the report
// on standard error; status 0 once it was read and saved, 1 otherwise.
Outcome importCalendar(const Options& options, std::string_view text, WriteLock& writeLock);

}  // namespace korvelda::cli
