// The month on view and its file: loading it when it comes on view, saving it when it goes.
#pragma once
#include <optional>

#include "core/calendar_view.hpp"
#include "core/error.hpp"

namespace korvelda {
class MonthStore;
class ProgramClock;
class WriteLock;
struct RowEight;
}  // namespace korvelda

namespace korvelda::calendar {

// Makes calendar.loaded hold the file of the selected month, through the month store (the
// clock dates the store's look at the directory); a missing or unreadable file gives an
// empty month (and, for an unreadable one, its readError). Whether the month has changed is
// left as it is.
void loadMonth(CalendarState& calendar, MonthStore& months, ProgramClock& clock);
// Leaves the month on view, before another is loaded or the program ends: a changed month is
// written (then it counts as unchanged, the month kept); an unchanged one is not written and
// emptied. An error when the write failed, or was refused because the month's file could not
// be read when it was loaded: then the month has not been left (the file, the month and
// whether it changed are as before), and the error says "Cannot save NAME: REASON".
//
// The write happens under the data directory's write lock (none: no lock is taken). When
// another program saved the file since it was loaded, the file is read afresh and merged
// slot by slot (mergeMonths): a slot this program changed keeps its text, every other slot
// takes the disk's; the merged month is written and becomes the month kept.
std::optional<Error> leaveMonth(CalendarState& calendar, MonthStore& months, ProgramClock& clock,
                                WriteLock* writeLock);

// When the month on view has no unsaved change and its file is not the one loaded (another
// program saved, created or removed it since), loads it again and gives true; the bar's
// slot is kept. Otherwise changes nothing and gives false. For the idle step, once a second.
bool reloadMonthChangedOnDisk(CalendarState& calendar, MonthStore& months, ProgramClock& clock);

// What a command that leaves the month on view works on: the month, its store, the clock and
// the write lock that leaveMonth takes, and row 8 (with its console), where a month that
// cannot be saved says why.
struct MonthDesk {
    RowEight& row;
    CalendarState& calendar;
    MonthStore& months;
    ProgramClock& clock;
    WriteLock* writeLock;
};

}  // namespace korvelda::calendar
