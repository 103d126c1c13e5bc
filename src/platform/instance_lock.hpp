// One program per data directory: an advisory lock (flock) on the data directory itself,
// held for as long as the object holds it.
//
// Locking the directory rather than a file in it leaves nothing behind, whatever way the
// program ends (a killed holder's lock goes with its descriptor); it works in a directory
// that cannot be written and whatever files other users left there; and every start
// locks the one inode of the directory, so two racing starts can never both win.
#pragma once
#include <string>

namespace korvelda::platform {

class InstanceLock {
  public:
    enum class Status {
        Held,        // this object now owns the directory
        Busy,        // another program holds it
        CannotLock,  // the directory cannot be locked: error says why
    };
    struct Result {
        Status status;
        int error = 0;  // the errno of CannotLock
    };

    InstanceLock() = default;
    ~InstanceLock() { release(); }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock of dataDir (a lock already held by this object is given up first).
    // The descriptor is close-on-exec: a print command or an alarm command started later
    // never keeps the directory locked.
    Result acquire(const std::string& dataDir);
    // Gives the lock up; nothing is left in the directory.
    void release();
    bool held() const { return fd_ >= 0; }

    // Earlier versions locked this file in the data directory and left it there. One that
    // a running earlier version still holds makes the directory busy; any other regular
    // file of that name is stale and removed once the directory is locked.
    static constexpr const char* kOldFileName = ".korvelda.lock";

  private:
    int fd_ = -1;
};

}  // namespace korvelda::platform
