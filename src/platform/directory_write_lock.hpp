// The data directory's write lock (core/write_lock.hpp) as an exclusive flock of the
// directory itself: nothing is made in the directory, the lock of a killed writer goes with
// its descriptor, and it works in a directory that cannot be written (where no save
// succeeds anyway).
//
// Every acquire opens the directory anew, so two of these objects exclude each other even in
// one process, and a command started later never inherits the lock (close-on-exec). The
// wait for a lock another program holds is bounded: it tries again every few milliseconds
// until `bound` has passed, then gives up with "another program is writing" (short enough
// for the organiser's row 8 after "Cannot save Dec2026apt.dat: ").
//
//     platform::DirectoryWriteLock lock(dataDir);          // the organiser's bound
//     cli::importIcs(dataDir, text, lock);
#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "core/write_lock.hpp"

namespace korvelda::platform {

class DirectoryWriteLock : public WriteLock {
  public:
    // Long enough for any other writer's read-merge-write of one month on a slow disk; short
    // enough that a stuck writer costs the organiser's screen a moment, not the session.
    static constexpr std::chrono::milliseconds kDefaultBound{3000};

    explicit DirectoryWriteLock(std::string dataDir,
                                std::chrono::milliseconds bound = kDefaultBound);
    ~DirectoryWriteLock() override { release(); }
    DirectoryWriteLock(const DirectoryWriteLock&) = delete;
    DirectoryWriteLock& operator=(const DirectoryWriteLock&) = delete;

    std::optional<Error> acquire() override;
    void release() override;
    bool held() const { return fd_ >= 0; }

  private:
    std::string dir_;
    std::chrono::milliseconds bound_;
    int fd_ = -1;
};

}  // namespace korvelda::platform
