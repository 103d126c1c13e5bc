#include "calendar/month_file.hpp"

#include <string>

#include "core/app.hpp"
#include "core/data_files.hpp"

namespace korvelda::calendar {

void loadMonth(App& app) {
    ProgramState& ps = app.ps;
    app.monthOnView = app.months.load({ps.selYear, ps.selMonth}, fileSystemNow(app));
    app.monthOnViewAsLoaded = app.monthOnView.month;
    const Month& month = app.monthOnView.month;
    ps.dayHasAppointments[0] = 0;
    for (int d = 0; d < kMaxDaysInMonth; ++d) {
        ps.dayHasAppointments[d + 1] = month[DayIndex(d)].hasAppointments() ? 1 : 0;
    }
}

std::optional<Error> leaveMonth(App& app) {
    ProgramState& ps = app.ps;
    LoadedMonth& loaded = app.monthOnView;
    if (ps.appointmentsDirty == 0) {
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
        const LoadedMonth disk = app.months.load(loaded.which, fileSystemNow(app));
        if (disk.readError) {
            return Error{"Cannot save " + loaded.fileName + ": " + disk.readError->message};
        }
        merged = mergeMonths(app.monthOnViewAsLoaded, loaded.month, disk.month);
    }
    const Result<FileStamp> saved = app.months.save(loaded.fileName, merged);
    if (!saved) return Error{"Cannot save " + loaded.fileName + ": " + saved.error().message};
    loaded.month = merged;
    app.monthOnViewAsLoaded = merged;
    loaded.stamp = *saved;
    loaded.fileStands = true;
    ps.appointmentsDirty = 0;
    for (std::int16_t& flag : ps.dayHasAppointments) flag = 0;
    return std::nullopt;
}

bool reloadMonthChangedOnDisk(App& app) {
    if (app.ps.appointmentsDirty != 0 || !app.months.changedOnDisk(app.monthOnView)) return false;
    loadMonth(app);
    return true;
}

}  // namespace korvelda::calendar
