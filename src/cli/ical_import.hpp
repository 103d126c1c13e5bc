// Events of an iCalendar (RFC 5545) text merged into the month files of a data directory.
//
// Each event start, in local time, picks the half-hour slot that holds it (see slotOfTime):
// a UTC start is converted with the process's time zone, a start with a TZID through the
// calendar's VTIMEZONE of that name, or else the system's zone data of that name; a
// floating start is taken as it stands. A recurring event (RRULE, RDATE, EXDATE, and
// occurrences moved by a RECURRENCE-ID) gives each occurrence from its start up to, not
// including, the same time 12 months later, or to its COUNT or UNTIL if that ends first.
// The summary becomes the slot's text (see slotTextOfSummary; leading blanks kept). A slot
// that holds an appointment keeps it, unless it holds the very same text: importing the same
// calendar twice adds nothing. Skipped, each with a line of the report: all-day events,
// cancelled ones, starts before 8:00 or from 7:00 PM on, outside the years 1 to 9999 or on
// no real date, in a zone that cannot be found, events whose recurrence libical could not
// read. A summary of more than 32 characters is cut, and said so. The end of an event is
// not used. Components other than VEVENT are left alone.
#pragma once
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "core/write_lock.hpp"

namespace korvelda::cli {

enum class ImportStatus {
    Imported,    // read, and every month file it changed saved (whatever it skipped)
    Refused,     // not iCalendar, or a month file it needed could not be read: nothing written
    SaveFailed,  // read, but some month file could not be saved: that one is as it was
};

struct ImportReport {
    ImportStatus status = ImportStatus::Refused;
    int added = 0;      // appointments added to month files that were saved
    int alreadyIn = 0;  // occurrences whose slot already held that very text
    // One line for each event (or each run of occurrences of one event) that was skipped,
    // refused or cut, naming its summary, its start and why; a refusal or a failed save
    // says why in a line of its own.
    std::vector<std::string> lines;
};

// Merges the events of text into the month files of dataDir; every month file it changes is
// saved whole and atomically under the name it already has (a name in other letter case is
// kept) or the organiser's name for the month. Each month is read afresh and merged under
// writeLock (core/write_lock.hpp) when it is saved, so an organiser or a sync may write in
// dataDir meanwhile: a slot one of them filled since keeps their appointment. A null
// writeLock: no other program writes there.
ImportReport importIcs(const std::string& dataDir, std::string_view text,
                       WriteLock* writeLock = nullptr);

// The same, with the report written to `report` ("Added N appointments." and the lines
// after it, or the refusal); gives the exit status: 0 once the calendar was read and saved,
// whatever was skipped, 1 when it was refused or a save failed.
int importIcs(const std::string& dataDir, std::string_view text, std::ostream& report,
              WriteLock* writeLock = nullptr);

}  // namespace korvelda::cli
