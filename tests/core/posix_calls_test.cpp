/*
 * Checks on a real file that adding a status flag keeps the earlier ones, and that a bad
 * descriptor is reported through errno.
 */
#include "core/posix_calls.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/unique_fd.hpp"
#include "support/harness.hpp"

namespace korvelda {
namespace {

TEST(PosixCalls, AddedStatusFlagsKeepTheOnesTheFileHadAndABadDescriptorFails) {
    testing::TempDir dir;
    const std::string path = dir.file("f");
    const UniqueFd fd(openFile(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
    ASSERT_TRUE(fd) << std::strerror(errno);
    ASSERT_EQ(addStatusFlags(fd.get(), O_NONBLOCK), 0);
    const int flags = fileControl(fd.get(), F_GETFL);
    EXPECT_NE(flags & O_APPEND, 0);
    EXPECT_NE(flags & O_NONBLOCK, 0);
    // Close-on-exec belongs to the descriptor, not to the status flags, so F_GETFD reads it.
    EXPECT_NE(fileControl(fd.get(), F_GETFD) & FD_CLOEXEC, 0);

    // Cleared so that EBADF can't be left from an earlier call.
    errno = 0;
    EXPECT_EQ(addStatusFlags(-1, O_NONBLOCK), -1);
    EXPECT_EQ(errno, EBADF);
}

}  // namespace
}  // namespace korvelda
