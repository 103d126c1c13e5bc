#include "calendar/month_file.hpp"

#include <string>

#include "core/app.hpp"
#include "core/data_files.hpp"

namespace korvelda::calendar {

void loadMonth(App& app) {
    const CalendarView& view = app.calendar.view;
    app.calendar.loaded =
        app.months.load({view.selected.year, view.selected.month}, fileSystemNow(app.clock));
    app.calendar.asLoaded = app.calendar.loaded.month;
}

std::optional<Error> leaveMonth(App& app) {
    CalendarView& view = app.calendar.view;
    LoadedMonth& loaded = app.calendar.loaded;
    if (!view.changed) {
        loaded.month.clear();
        return std::nullopt;
    }
    if (loaded.readError) {
        return Error{"Cannot save " + loaded.fileName + ": " + loaded.readError->message};
    }
    const WriteLockHold hold(app.config.writeLock);
    if (!hold.held()) return Error{"Cannot save " + loaded.fileName + ": " + hold.reason()};
    Month merged = loaded.month;
    if (app.months.changedOnDisk(loaded)) {
        const LoadedMonth disk = app.months.load(loaded.which, fileSystemNow(app.clock));
        if (disk.readError) {
            return Error{"Cannot save " + loaded.fileName + ": " + disk.readError->message};
        }
        merged = mergeMonths(app.calendar.asLoaded, loaded.month, disk.month);
    }
    const Result<FileStamp> saved = app.months.save(loaded.fileName, merged);
    if (!saved) return Error{"Cannot save " + loaded.fileName + ": " + saved.error().message};
    loaded.month = merged;
    app.calendar.asLoaded = merged;
    loaded.stamp = *saved;
    loaded.fileStands = true;
    view.changed = false;
    return std::nullopt;
}

bool reloadMonthChangedOnDisk(App& app) {
    if (app.calendar.view.changed || !app.months.changedOnDisk(app.calendar.loaded)) return false;
    loadMonth(app);
    return true;
}

}  // namespace korvelda::calendar
