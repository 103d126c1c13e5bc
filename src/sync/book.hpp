// The appointment book as the sync sees it: every slot in use of every month file of the
// data directory, and the changes the sync makes to it. The one place where the sync reads
// and writes month files.
#pragma once
#include <string>
#include <vector>

#include "core/write_lock.hpp"
#include "sync/planner.hpp"

namespace korvelda::sync {

struct BookRead {
    bool ok = false;
    LocalBook book;
    std::string error;  // "cannot read NAME: REASON"
};
BookRead readBook(const std::string& dataDir);

struct BookWrite {
    bool ok = true;
    int applied = 0;    // changes written
    int skipped = 0;    // slots that changed on disk since the book was read: left for next run
    std::string error;  // "cannot save NAME: REASON"
};
// Writes the changes: each month read afresh under the write lock (null: no other writer),
// changed and saved whole (atomically) once. A slot that no longer holds what the change
// expects (an organiser saved it meanwhile) is left alone.
BookWrite writeBook(const std::string& dataDir, const std::vector<LocalChange>& changes,
                    WriteLock* writeLock);

}  // namespace korvelda::sync
