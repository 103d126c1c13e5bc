#include "platform/directory_write_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "core/posix_calls.hpp"

namespace korvelda::platform {

namespace {
constexpr std::chrono::milliseconds kRetryEvery{2};
}  // namespace

DirectoryWriteLock::DirectoryWriteLock(std::string dataDir, std::chrono::milliseconds bound)
    : dir_(std::move(dataDir)), bound_(bound) {}

void DirectoryWriteLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // the flock goes with the last descriptor of its open directory
    fd_ = -1;
}

WriteLockResult DirectoryWriteLock::acquire() {
    if (fd_ >= 0) return {true, ""};
    const int fd = openFile(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {false, std::string("cannot lock the directory: ") + std::strerror(errno)};
    const auto deadline = std::chrono::steady_clock::now() + bound_;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return {true, ""};
        }
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) {
            ::close(fd);
            return {false, std::string("cannot lock the directory: ") + std::strerror(error)};
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return {false, "another program is writing"};
        }
        std::this_thread::sleep_for(kRetryEvery);
    }
}

}  // namespace korvelda::platform
