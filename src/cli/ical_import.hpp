// Events of an iCalendar (RFC 5545) text merged into the month files of a data directory.
//
// Each event start, in local time, picks the half-hour slot that holds it (see slotOfTime):
// a UTC start is converted with the process's time zone, a start with a TZID through the
// calendar's VTIMEZONE of that name, or else the system's zone data of that name, or else,
// with a warning, taken as local time; a floating start is taken as it stands. A single
// event is taken whatever its date. A recurring event (RRULE, RDATE, EXDATE, and
// occurrences moved by a RECURRENCE-ID) gives its occurrences whose local date lies in the
// import window (ImportWindow); those before it are counted (rules finer than the slots, at
// the level of the half hour, from the window on). The summary becomes the
// slot's text (see slotTextOfSummary; leading blanks kept); an event without a SUMMARY is
// "(no title)". A slot that holds an appointment keeps it, unless it holds the very same
// text: importing the same calendar twice adds nothing. Skipped, each with a line of the
// report: all-day events, cancelled ones, starts before 8:00 or from 7:00 PM on, outside
// the years 1 to 9999 or on no real date, events whose recurrence libical could not read,
// and what costs more than the import's budget (ImportBudget). The end of an event is not
// used. Components other than VEVENT and VTIMEZONE are left alone.
//
// The work is bounded whatever the text says: a recurrence is followed only through the
// window (rules finer than the slots at the level of the half hour), a time zone's
// observances from the year before the window, components nest at most kMaxNesting deep,
// and every iterator step, every occurrence and the time taken count against one budget.
// Everything is decided, and libical's objects freed, before the first month file is
// written.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/date_arg.hpp"
#include "core/error.hpp"
#include "core/write_lock.hpp"

namespace korvelda::cli {

// The local dates over which recurring events are followed, both included.
struct ImportWindow {
    Date first, last;
    friend bool operator==(const ImportWindow&, const ImportWindow&) = default;
};

// From the first day of the month twelve months before today's to the last day of the
// month twenty-four months after it, within the calendar's years 1 to 9999.
ImportWindow defaultImportWindow(const Date& today);

// The window of --from and --to around today's default: either end as given, the other the
// default's; one given alone past the other end of the default takes the other end from
// itself instead (--from 2030-01-01 alone runs to the end of the month 24 months after it,
// --to alone from the first of the month 12 months before it), so no window runs backwards.
ImportWindow importWindow(const Date& today, std::optional<Date> from, std::optional<Date> to);

// The import's one budget, for all events together. What would go past it is not imported
// ("not imported: too costly to follow"). An ordinary calendar of thousands of events uses a
// small part of it.
struct ImportBudget {
    std::uint64_t steps = 50'000'000;       // steps of the recurrence iterators
    std::uint64_t occurrences = 5'000'000;  // occurrences taken
    std::chrono::milliseconds time{1000};   // time spent following recurrences, given a clock
};

// The time since the import began, from a monotonic clock the caller reads.
using ElapsedTime = std::function<std::chrono::nanoseconds()>;

struct ImportSettings {
    ImportWindow window;
    ImportBudget budget{};
    ElapsedTime elapsed{};  // empty: no bound of time (steps and occurrences still bound it)
};

// Components nested deeper than this (VCALENDAR, VEVENT, VALARM is 3) are refused before
// libical parses the text.
inline constexpr std::size_t kMaxNesting = 64;

// A month file that could not be saved. The import stopped there: the months before it
// are saved, it and those after it are not.
struct SaveFailure {
    Error error;                        // "Cannot save FILE: REASON"
    std::vector<std::string> saved;     // the month files written before it, in order
    std::vector<std::string> notSaved;  // it and the month files after it
};

// What an import that read the calendar did.
struct ImportReport {
    int added = 0;           // appointments added to month files that were saved
    int alreadyIn = 0;       // occurrences whose slot already held that very text
    bool recurring = false;  // some event recurs: the report names the window
    ImportWindow window;
    int outsideWindow = 0;  // occurrences of recurring events before the window (a
                            // series is not followed past its end)
    int notInCodePage = 0;  // summaries imported with '?' for characters the PC set lacks
    int cutSummaries = 0;   // summaries imported cut to 32 characters
    int movedStarts = 0;    // appointments whose start was not on their slot's half hour
    // One line for each event (or each run of occurrences of one event) that was skipped,
    // refused or cut, naming its summary, its start and why, and one for each month whose
    // slot another program filled during the import.
    std::vector<std::string> lines;
    // Set when a month file could not be saved (whatever else was saved and skipped).
    std::optional<SaveFailure> saveFailure;
};

// Merges the events of text into the month files of dataDir; every month file it changes is
// saved whole and atomically under the name it already has (a name in other letter case is
// kept) or the organiser's name for the month. Each month is read afresh and merged under
// writeLock (core/write_lock.hpp) when it is saved, so an organiser or a sync may write in
// dataDir meanwhile: a slot one of them filled since keeps their appointment. A null
// writeLock: no other program writes there.
// The error is why the calendar was refused, nothing written: not iCalendar ("Not
// iCalendar text: WHY; nothing imported"), a month file it needed could not be read
// ("Cannot read FILE: REASON; nothing imported") or out of memory.
Result<ImportReport> importIcs(const std::string& dataDir, std::string_view text,
                               const ImportSettings& settings, WriteLock* writeLock = nullptr);

// The same, with the report written to `report` ("Added N appointments.", the window and
// the counts, the lines after them and a failed save's, or the refusal); gives the exit
// status: 0 once the
// calendar was read and saved, whatever was skipped, 1 when it was refused or a save failed.
int importIcs(const std::string& dataDir, std::string_view text, const ImportSettings& settings,
              std::ostream& report, WriteLock* writeLock = nullptr);

}  // namespace korvelda::cli
