// One two-way sync of a data directory's month files with a CalDAV collection, over the
// transport it is given: the changes since the last sync asked for with the sync-collection
// REPORT (a full PROPFIND listing when the token is refused or there is none), the changed
// events fetched with calendar-multiget in batches, the planner's actions carried out (the
// month files first, then the server), and the state saved last. Once the month files are
// written, the run also saves what it has done so far, every few seconds (or every so many
// requests) and when it stops for a fault or its time limit: a long first sync goes on next
// time where it stopped. What such a state holds is done on both sides; the token in it is
// the one the run listed with, so the next run is told again of every change since, its own
// included, and links an event it uploaded but had not yet recorded instead of uploading it
// twice.
#pragma once
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "core/data_files.hpp"
#include "core/write_lock.hpp"
#include "sync/sync_config.hpp"
#include "sync/transport.hpp"

namespace korvelda::sync {

inline constexpr const char* kConfigFileName = "sync.conf";
inline constexpr const char* kConflictsFileName = "sync-conflicts.txt";
// Events fetched per calendar-multiget.
inline constexpr std::size_t kMultigetBatch = 200;
// The progress of a run is saved after this many requests that changed the server, or this
// long after the last save, whichever comes first.
inline constexpr int kProgressRequests = 100;
inline constexpr std::chrono::seconds kProgressInterval{5};

// The time since the run began, from a monotonic clock the caller reads.
using RunClock = std::function<std::chrono::nanoseconds()>;

// sync.conf of the data directory, read and checked; every fault is a wrong configuration.
std::variant<SyncConfig, ConfigError> loadSyncConfig(const std::string& dataDir);

struct SyncRequest {
    std::string dataDir;
    SyncConfig config;
    bool dryRun = false;
    bool force = false;
    std::time_t now = 0;  // the time stamp of the events written
    RandomSource random;  // for the UIDs of new events
    // The data directory's write lock, held for each month written; null: no other writer.
    WriteLock* writeLock = nullptr;
    RunClock elapsed;  // empty: the progress is saved by the count of requests alone
};

struct SyncCounts {
    int uploaded = 0, downloaded = 0, deletedOnServer = 0, deletedHere = 0, conflicts = 0,
        leftToServer = 0;
};

struct SyncOutcome {
    int status = 0;                  // 0 done, 1 could not finish
    std::string reason;              // why not, when status is 1 (one line)
    SyncCounts counts;               // what was done (or, in a dry run, would be)
    std::string dryRunText;          // a dry run's actions, a line each
    int requests = 0;                // requests sent
    std::vector<std::string> notes;  // what the user should know besides, a line each
    bool stateWritten = false;
};

SyncOutcome runSync(const SyncRequest& request, Transport& transport);

// The report: the notes, then one line per kind of change, for standard error.
std::vector<std::string> reportLines(const SyncOutcome& outcome, bool dryRun);

// A path of the server as a URL's path: bytes other than the unreserved ones and the
// sub-delimiters, ':', '@' and '/' percent-encoded.
std::string encodePath(std::string_view path);

}  // namespace korvelda::sync
