#include "core/posix_calls.hpp"

#include <fcntl.h>

namespace korvelda {

// The one place the variadic POSIX functions are called: every argument they are given
// here has the type the call expects.
// NOLINTBEGIN(cppcoreguidelines-pro-type-vararg)

int openFile(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

int openFileAt(int dirFd, const char* path, int flags, mode_t mode) {
    return ::openat(dirFd, path, flags, mode);
}

int fileControl(int fd, int command) { return ::fcntl(fd, command); }

int fileControl(int fd, int command, int value) { return ::fcntl(fd, command, value); }

int terminalWindowSize(int fd, winsize& size) { return ::ioctl(fd, TIOCGWINSZ, &size); }

// NOLINTEND(cppcoreguidelines-pro-type-vararg)

int addStatusFlags(int fd, int flags) {
    const int current = fileControl(fd, F_GETFL);
    if (current < 0) return -1;
    return fileControl(fd, F_SETFL, current | flags);
}

}  // namespace korvelda
