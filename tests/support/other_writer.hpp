// Another program writing in a data directory, and a program waiting for it.
#pragma once
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <future>
#include <stdexcept>
#include <string>

#include "core/write_lock.hpp"

namespace korvelda::testing {

// Another program in the middle of a save: it holds the directory's write lock (an exclusive
// flock of the directory, as platform/directory_write_lock.hpp takes it) from its
// construction until done() or its end.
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

// A write lock that tells when its program asks for it, then takes the real one: a test
// that holds the lock as an OtherWriter knows the program waits for it from then on.
class WatchedLock : public WriteLock {
  public:
    explicit WatchedLock(WriteLock& real) : real_(real) {}
    std::optional<Error> acquire() override {
        if (!told_) {
            told_ = true;
            asked_.set_value();
        }
        return real_.acquire();
    }
    void release() override { real_.release(); }
    // Ready once the program has asked for the lock the first time.
    std::future<void> asked() { return asked_.get_future(); }

  private:
    WriteLock& real_;
    std::promise<void> asked_;
    bool told_ = false;
};

}  // namespace korvelda::testing
