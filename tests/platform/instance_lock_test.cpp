#include "platform/instance_lock.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "support/harness.hpp"

namespace korvelda::platform {
namespace {

TEST(InstanceLock, OneHolderPerDirectoryUntilItEnds) {
    testing::TempDir dir;
    auto first = std::make_unique<InstanceLock>();
    ASSERT_EQ(first->acquire(dir.path()), InstanceLock::Held);
    InstanceLock second;
    EXPECT_EQ(second.acquire(dir.path()), InstanceLock::Busy);
    first.reset();
    InstanceLock third;
    EXPECT_EQ(third.acquire(dir.path()), InstanceLock::Held);
}

TEST(InstanceLock, ADirectoryThatCannotHoldTheFileIsUnavailable) {
    testing::TempDir dir;
    dir.write("plain", {'x'});
    InstanceLock lock;
    EXPECT_EQ(lock.acquire(dir.file("plain")), InstanceLock::Unavailable);
}

}  // namespace
}  // namespace korvelda::platform
