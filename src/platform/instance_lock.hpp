// One program per data directory: an advisory lock on a file in it, held for the run.
#pragma once
#include <string>

namespace korvelda::platform {

class InstanceLock {
  public:
    enum Result {
        Held,         // this program now owns the directory
        Busy,         // another program holds it
        Unavailable,  // no lock file can be made there (read-only): nothing to protect
    };
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Result acquire(const std::string& dataDir);
    // The lock file's name inside the data directory.
    static constexpr const char* kFileName = ".korvelda.lock";

  private:
    int fd_ = -1;
};

}  // namespace korvelda::platform
