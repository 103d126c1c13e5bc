// The command-line tools that need libraries the organiser does without (iCalendar through
// libical, the sync through libcurl and libxml2): they are built into the helper program
// korvelda-tools, which korvelda runs for them, so that the organiser, --list and --notes never
// load those libraries.
#pragma once
#include <ctime>
#include <iosfwd>
#include <optional>
#include <string_view>

#include "cli/front.hpp"
#include "cli/ical_import.hpp"
#include "cli/options.hpp"
#include "core/write_lock.hpp"

namespace korvelda::cli {

// Whether `mode` is one of the tools of the helper program.
constexpr bool isToolMode(Mode mode) {
    return mode == Mode::ExportIcs || mode == Mode::ImportIcs || mode == Mode::Sync;
}

// --export-ics: the calendar written to `out` (standard output) a month at a time, or why
// there is none (the outcome holds only the status and the message); `now` is the export's
// time stamp. nullopt for every other mode (--import-ics reads its calendar first: see
// importCalendar).
std::optional<Outcome> runToolCommand(const Options& options, std::time_t now, std::ostream& out);

// --import-ics: the calendar merged into the month files, each under writeLock (an organiser
// may be working in the directory), recurring events over the window around `today`, within
// the time `elapsed` counts from the start of the import; the report on standard error;
// status 0 once it was read and saved, 1 otherwise.
Outcome importCalendar(const Options& options, std::string_view text, WriteLock& writeLock,
                       const Date& today, const ElapsedTime& elapsed);

}  // namespace korvelda::cli
