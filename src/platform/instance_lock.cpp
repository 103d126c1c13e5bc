#include "platform/instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <thread>

#include "core/posix_calls.hpp"

namespace korvelda::platform {

namespace {

// Whether a running earlier version holds its lock file in the directory dirFd. A stale
// lock file is removed; one that cannot be opened (another user's, unreadable) or is no
// regular file is not this program's to judge and stays, without blocking.
bool oldVersionHolds(int dirFd) {
    struct stat st {};
    // Looked at before it is opened: opening a device or a named pipe may act on it.
    if (::fstatat(dirFd, InstanceLock::kOldFileName, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode)) {
        return false;
    }
    const int fd = openFileAt(dirFd, InstanceLock::kOldFileName,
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

// Whether an earlier version, which held an exclusive flock of the data directory itself for
// as long as it ran, works in the directory dirFd. Writers of this version take that flock
// too (platform/directory_write_lock.hpp), but only for one save: a hold that lasts past
// `writersPass` is an earlier version's.
bool earlierVersionLocksDirectory(int dirFd, std::chrono::milliseconds writersPass) {
    const auto deadline = std::chrono::steady_clock::now() + writersPass;
    for (;;) {
        if (::flock(dirFd, LOCK_SH | LOCK_NB) == 0) {
            (void)::flock(dirFd, LOCK_UN);
            return false;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) return false;  // not this program's to judge
        if (std::chrono::steady_clock::now() >= deadline) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// n in lower-case hexadecimal, without a prefix.
std::string hexDigits(unsigned long long n) {
    std::array<char, 2 * sizeof n> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), n, 16);
    return {digits.data(), written.ptr};
}

const char* roleName(InstanceLock::Role role) {
    switch (role) {
        case InstanceLock::Role::Organiser:
            return "organiser";
        case InstanceLock::Role::Reminder:
            return "remind";
        case InstanceLock::Role::Sync:
            return "sync";
    }
    return "unknown";
}

}  // namespace

std::string InstanceLock::socketName(Role role, unsigned long long device,
                                     unsigned long long inode) {
    return std::string("korvelda/") + roleName(role) + "/" + hexDigits(device) + ":" +
           hexDigits(inode);
}

void InstanceLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // the name is free once its socket is closed
    fd_ = -1;
}

InstanceLock::Result InstanceLock::acquire(const std::string& dataDir, Role role) {
    release();
    // The directory is opened (not only looked at) so that its identity and the look for an
    // earlier version's lock file concern one and the same directory.
    const int dirFd = openFile(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return {Status::CannotLock, errno};
    struct stat st {};
    if (::fstat(dirFd, &st) != 0) {
        const int error = errno;
        ::close(dirFd);
        return {Status::CannotLock, error};
    }

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        const int error = errno;
        ::close(dirFd);
        return {Status::CannotLock, error};
    }
    const std::string name = socketName(role, static_cast<unsigned long long>(st.st_dev),
                                        static_cast<unsigned long long>(st.st_ino));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path[0] stays NUL: the abstract namespace, where no file is made.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        const int error = errno;
        ::close(fd);
        ::close(dirFd);
        if (error == EADDRINUSE) return {Status::Busy};
        return {Status::CannotLock, error};
    }
    // The earlier versions were organisers: only the organiser's start looks for them.
    const bool oldHolds =
        role == Role::Organiser &&
        (oldVersionHolds(dirFd) || earlierVersionLocksDirectory(dirFd, writersPass_));
    ::close(dirFd);
    if (oldHolds) {
        ::close(fd);
        return {Status::Busy};
    }
    fd_ = fd;
    return {Status::Held};
}

}  // namespace korvelda::platform
