// The data directory's write lock: the short exclusive lock that every writer of its data
// files holds for one read-merge-write of one file (the organiser's saves of a month and of
// the notes, --import-ics, --sync), and for the removal of a save's stale temporary files.
//
// It is held for the time a file takes to read, merge and write on the local disk, never
// across a key wait or a network request: a writer reads what it needs from elsewhere first,
// then locks, reads the file afresh, merges, saves atomically and releases. Readers take no
// lock: a save renames a whole file into place, so a reader sees the old file or the new.
// Every save into the data directory goes under it, a tool's own files too (a sync's state):
// the organiser's start removes the temporary files of saves (writeDataFileAtomic) while it
// holds the lock, and would take one of a save made without it for a stale one.
//
//     WriteLockHold hold(lock);               // waits, bounded
//     if (!hold.held()) return hold.reason(); // "another program is writing"
//     ... read the month, merge, writeDataFileAtomic ...
//                                             // released when hold goes
//
// The platform gives the real one (platform/directory_write_lock.hpp: a flock of the
// directory); a writer gets it as a WriteLock& and never makes its own.
#pragma once
#include <optional>
#include <string>

#include "core/error.hpp"

namespace korvelda {

class WriteLock {
  public:
    virtual ~WriteLock() = default;
    // Waits until this program holds the lock, or a bound of the implementation's passes:
    // nullopt once it is held, or why not (the text that follows "Cannot save NAME: ").
    // Not reentrant: a lock already held by this object is not taken twice.
    virtual std::optional<Error> acquire() = 0;
    // Gives a held lock up.
    virtual void release() = 0;
};

// Holds a WriteLock from its construction to its end. A null lock is a directory without
// other writers (a test of one routine, a fuzzer): nothing is taken and it counts as held.
class WriteLockHold {
  public:
    explicit WriteLockHold(WriteLock* lock) {
        if (!lock) {
            held_ = true;
            return;
        }
        refusal_ = lock->acquire();
        held_ = !refusal_;
        if (held_) lock_ = lock;
    }
    explicit WriteLockHold(WriteLock& lock) : WriteLockHold(&lock) {}
    ~WriteLockHold() {
        if (lock_) lock_->release();
    }
    WriteLockHold(const WriteLockHold&) = delete;
    WriteLockHold& operator=(const WriteLockHold&) = delete;

    bool held() const { return held_; }
    // Why not, when not held.
    const std::string& reason() const { return refusal_->message; }

  private:
    WriteLock* lock_ = nullptr;  // the lock to give up at the end; null when none is held
    bool held_ = false;
    std::optional<Error> refusal_;
};

}  // namespace korvelda
