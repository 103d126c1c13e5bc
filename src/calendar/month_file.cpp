#include "calendar/month_file.hpp"

#include <string>

#include "core/app.hpp"
#include "core/data_files.hpp"

namespace korvelda::calendar {

void loadMonth(App& app) {
    const CalendarView& view = app.view;
    app.monthOnView =
        app.months.load({view.selected.year, view.selected.month}, fileSystemNow(app));
}

std::optional<Error> leaveMonth(App& app) {
    CalendarView& view = app.view;
    LoadedMonth& loaded = app.monthOnView;
    if (!view.changed) {
        loaded.month.clear();
        return std::nullopt;
    }
    if (loaded.readError) {
        return Error{"Cannot save " + loaded.fileName + ": " + loaded.readError->message};
    }
    const Result<FileStamp> saved = app.months.save(loaded.fileName, loaded.month);
    if (!saved) return Error{"Cannot save " + loaded.fileName + ": " + saved.error().message};
    loaded.stamp = *saved;
    loaded.fileStands = true;
    view.changed = false;
    return std::nullopt;
}

}  // namespace korvelda::calendar
