// One read-merge-write of a month file, as every program that writes months beside a running
// organiser does it (--import-ics, --sync): under the data directory's write lock
// (core/write_lock.hpp) the month is read afresh, `merge` changes it as it stands on disk now,
// and it is written back when it changed; then the lock is given up. The organiser's own save
// (calendar::leaveMonth) takes the same lock, so neither side's slots are lost.
//
//     const Result<MonthUpdate> done = updateMonth(store, &writeLock, {2026, 3}, [&](Month& m) {
//         if (!m.at(day, slot)) m.at(day, slot) = Appointment::of("Dentist");
//     });
//     if (!done) say("Cannot save " + name + ": " + done.error().message);
//
// `merge` runs while the lock is held: it must only compute (no network, no waiting). A
// three-way merge against what the caller read before is mergeMonths (core/month.hpp).
#pragma once
#include <functional>

#include "core/dates.hpp"
#include "core/error.hpp"
#include "core/month.hpp"
#include "core/month_store.hpp"
#include "core/write_lock.hpp"

namespace korvelda {

struct MonthUpdate {
    // The month as its file now holds it: as written, or as read when merge changed nothing
    // (then stamp is the stamp of the file read).
    LoadedMonth month;
    bool written = false;
};

// The error is the lock's refusal ("another program is writing"), "cannot read it: REASON"
// for a file that stands there but cannot be read (merge is not called, nothing is written),
// or why the save failed (the old file is then as it was). A null writeLock: no other program
// writes in the directory.
Result<MonthUpdate> updateMonth(const MonthStore& store, WriteLock* writeLock, MonthOfYear which,
                                const std::function<void(Month&)>& merge);

}  // namespace korvelda
