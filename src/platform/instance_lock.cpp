#include "platform/instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace korvelda::platform {

namespace {

// Whether a running earlier version holds its lock file in the locked directory dirFd. A
// stale lock file is removed; one that cannot be opened (another user's, unreadable) or
// is no regular file is not this program's to judge and stays, without blocking.
bool oldVersionHolds(int dirFd) {
    struct stat st {};
    // Looked at before it is opened: opening a device or a named pipe may act on it.
    if (::fstatat(dirFd, InstanceLock::kOldFileName, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode)) {
        return false;
    }
    const int fd = ::openat(dirFd, InstanceLock::kOldFileName,
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // flock works on a descriptor opened for reading only, so a file that cannot be
    // opened for writing is judged all the same.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return true;
    }
    // Stale: removed (a directory that cannot be written keeps it, harmlessly).
    (void)::unlinkat(dirFd, InstanceLock::kOldFileName, 0);
    ::close(fd);
    return false;
}

}  // namespace

void InstanceLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the last descriptor of the open directory gives the lock up
    fd_ = -1;
}

InstanceLock::Result InstanceLock::acquire(const std::string& dataDir) {
    release();
    // Every open of the directory is a new open file description, so a second lock in
    // this very process is refused too, and another descriptor of the directory being
    // closed (the save's fsync) never drops this one.
    const int fd = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {Status::CannotLock, errno};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return {Status::Busy};
        return {Status::CannotLock, error};
    }
    if (oldVersionHolds(fd)) {
        ::close(fd);
        return {Status::Busy};
    }
    fd_ = fd;
    return {Status::Held};
}

}  // namespace korvelda::platform
