/*
 * Carries a month through load, merge and save inside the lifetime of one lock hold, leaving early
 * on the first failure.
 */
#include "core/month_update.hpp"

namespace korvelda {

Result<MonthUpdate> updateMonth(const MonthStore& store, WriteLock* writeLock, MonthOfYear which,
                                const std::function<void(Month&)>& merge) {
    const WriteLockHold hold(writeLock);
    if (!hold.held()) return Error{hold.reason()};
    MonthUpdate update{store.load(which), false};
    LoadedMonth& loaded = update.month;
    if (loaded.readError) return Error{"cannot read it: " + loaded.readError->message};
    // merge edits the loaded month in place, so the comparison needs this copy.
    const Month before = loaded.month;
    merge(loaded.month);
    if (loaded.month == before) return update;
    const Result<FileStamp> saved = store.save(loaded.fileName, loaded.month);
    if (!saved) return saved.error();
    // With the old stamp, changedOnDisk would report this very save as a change.
    loaded.stamp = *saved;
    loaded.fileStands = true;
    update.written = true;
    return update;
}

}  // namespace korvelda
