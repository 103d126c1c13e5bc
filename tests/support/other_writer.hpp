// Another program writing in a data directory: it holds the directory's write lock (an
// exclusive flock of the directory, as platform/directory_write_lock.hpp takes it) from its
// construction until done() or its end.
#pragma once
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace korvelda::testing {

class OtherWriter {
  public:
    explicit OtherWriter(const std::string& dir)
        : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            throw std::runtime_error("cannot take the write lock of " + dir);
        }
    }
    ~OtherWriter() { done(); }
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;

    // Gives the lock up.
    void done() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

}  // namespace korvelda::testing
