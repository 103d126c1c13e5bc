// One program of a role per data directory (one organiser, one reminder, one sync), held for
// as long as the object holds it.
//
// The lock is an abstract Unix socket bound to a name made of the role and the directory's
// device and inode ("korvelda/organiser/DEV:INO" in the abstract namespace). Binding a name
// is atomic, so two racing starts can never both win; the name lives only as long as the
// socket, so nothing is left in the directory whatever way the program ends (a killed
// holder's name goes with its descriptor); it works in a directory that cannot be written
// and whatever files other users left there; and every path of the directory (a symbolic
// link, a relative path) names the same inode. Roles do not exclude each other: a reminder
// runs beside an organiser in the same directory.
//
// Abstract names belong to the network namespace: two programs in different network
// namespaces (containers) that share a directory do not see each other's lock.
//
//     platform::InstanceLock lock;
//     const auto r = lock.acquire(dir, platform::InstanceLock::Role::Reminder);
//     if (r.status == platform::InstanceLock::Status::Busy) { /* another one runs */ }
#pragma once
#include <chrono>
#include <string>

#include "platform/directory_write_lock.hpp"

namespace korvelda::platform {

class InstanceLock {
  public:
    enum class Role {
        Organiser,  // the full-screen program
        Reminder,   // --remind
        Sync,       // --sync: one run at a time, whatever starts it (the timer, a user)
    };
    enum class Status {
        Held,        // this object now owns the directory for its role
        Busy,        // another program holds it
        CannotLock,  // the directory cannot be locked: error says why
    };
    struct Result {
        Status status;
        int error = 0;  // the errno of CannotLock
    };

    // writersPass: how long the organiser's start waits for another writer's hold of the
    // directory's write lock to pass before it takes the hold for an earlier version's (see
    // kOldFileName).
    explicit InstanceLock(std::chrono::milliseconds writersPass = DirectoryWriteLock::kDefaultBound)
        : writersPass_(writersPass) {}
    ~InstanceLock() { release(); }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock of dataDir for role (a lock already held by this object is given up
    // first). The socket is close-on-exec: a print command or an alarm command started
    // later never keeps the directory locked. A second acquire in this very process, by
    // another object, is Busy too.
    Result acquire(const std::string& dataDir, Role role);
    // Gives the lock up; nothing is left behind.
    void release();
    bool held() const { return fd_ >= 0; }

    // The abstract socket name (without its leading NUL) of role for the directory with
    // this device and inode.
    static std::string socketName(Role role, unsigned long long device, unsigned long long inode);

    // Earlier versions locked this file in the data directory and left it there. One that
    // a running earlier version still holds makes the directory busy for the organiser; any
    // other regular file of that name is stale and removed once the directory is locked.
    // The version after them held an exclusive flock of the directory itself for its whole
    // run: a flock held past writersPass makes the directory busy for the organiser too.
    static constexpr const char* kOldFileName = ".korvelda.lock";

  private:
    std::chrono::milliseconds writersPass_;
    int fd_ = -1;
};

}  // namespace korvelda::platform
