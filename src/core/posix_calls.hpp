// The POSIX calls that C declares with variable arguments (open, openat, fcntl, ioctl), each
// with the types of the use this program makes of it. The rest of the program calls these;
// posix_calls.cpp alone calls the variadic functions. Each gives what the call gives: a
// descriptor or value, or -1 with errno set.
#pragma once
#include <sys/ioctl.h>
#include <sys/types.h>

namespace korvelda {

// open(path, flags, mode); the mode counts only when flags create the file.
int openFile(const char* path, int flags, mode_t mode = 0);
// openat(dirFd, path, flags, mode).
int openFileAt(int dirFd, const char* path, int flags, mode_t mode = 0);
// fcntl(fd, command) for a command that reads a value (F_GETFD, F_GETFL, F_GETPIPE_SZ).
int fileControl(int fd, int command);
// fcntl(fd, command, value) for a command that sets one (F_SETFD, F_SETFL, F_SETPIPE_SZ).
int fileControl(int fd, int command, int value);
// fd's status flags (F_GETFL) with flags added (F_SETFL): 0, or -1.
int addStatusFlags(int fd, int flags);
// ioctl(fd, TIOCGWINSZ, &size): the size of the terminal on fd.
int terminalWindowSize(int fd, winsize& size);

}  // namespace korvelda
