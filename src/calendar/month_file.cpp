/*
 * Moves the month on view between memory and its file. loadMonth keeps a second copy of what was
 * read, and leaveMonth uses it to merge the user's edits with a file that has changed on disk
 * since. An error from leaveMonth means nothing was saved and the edits are still in memory.
 */
#include "calendar/month_file.hpp"

#include <string>

#include "core/clock_source.hpp"
#include "core/data_files.hpp"
#include "core/month_store.hpp"
#include "core/write_lock.hpp"

namespace korvelda::calendar {

void loadMonth(CalendarState& calendar, MonthStore& months, ProgramClock& clock) {
    const CalendarView& view = calendar.view;
    calendar.loaded = months.load({view.selected.year, view.selected.month}, fileSystemNow(clock));
    calendar.asLoaded = calendar.loaded.month;
}

std::optional<Error> leaveMonth(CalendarState& calendar, MonthStore& months, ProgramClock& clock,
                                WriteLock* writeLock) {
    CalendarView& view = calendar.view;
    LoadedMonth& loaded = calendar.loaded;
    if (!view.changed) {
        // The month is left empty, so the caller has to load one next.
        loaded.month.clear();
        return std::nullopt;
    }
    // A month that could not be read must not be written over its file.
    if (loaded.readError) {
        return Error{"Cannot save " + loaded.fileName + ": " + loaded.readError->message};
    }
    // Held until the function returns, covering the disk check, the merge and the save.
    const WriteLockHold hold(writeLock);
    if (!hold.held()) return Error{"Cannot save " + loaded.fileName + ": " + hold.reason()};
    Month merged = loaded.month;
    if (months.changedOnDisk(loaded)) {
        const LoadedMonth disk = months.load(loaded.which, fileSystemNow(clock));
        if (disk.readError) {
            return Error{"Cannot save " + loaded.fileName + ": " + disk.readError->message};
        }
        merged = mergeMonths(calendar.asLoaded, loaded.month, disk.month);
    }
    const Result<FileStamp> saved = months.save(loaded.fileName, merged);
    if (!saved) return Error{"Cannot save " + loaded.fileName + ": " + saved.error().message};
    // Reached only after a successful save; the merged month becomes the base for the next merge.
    loaded.month = merged;
    calendar.asLoaded = merged;
    loaded.stamp = *saved;
    loaded.fileStands = true;
    view.changed = false;
    return std::nullopt;
}

bool reloadMonthChangedOnDisk(CalendarState& calendar, MonthStore& months, ProgramClock& clock) {
    // Reloading would throw away unsaved edits.
    if (calendar.view.changed || !months.changedOnDisk(calendar.loaded)) return false;
    loadMonth(calendar, months, clock);
    return true;
}

}  // namespace korvelda::calendar
