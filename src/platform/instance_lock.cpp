#include "platform/instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace korvelda::platform {

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);  // closing gives the lock up
}

InstanceLock::Result InstanceLock::acquire(const std::string& dataDir) {
    const std::string path = dataDir + "/" + kFileName;
    // Close-on-exec: a print command started later must not keep the directory locked.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Busy : Unavailable;
    }
    fd_ = fd;
    return Held;
}

}  // namespace korvelda::platform
