// The single-instance lock on Windows: a second holder of the same program
// folder is refused until the first lets go.
#include <gtest/gtest.h>

#include "platform/system/instance_lock.h"
#include "support/temp_folder_support.h"

namespace pimbley::platform {
namespace {

TEST(InstanceLockWin32Test, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    pimbley::testing::TempFolder folder;
    InstanceLock first, second;
    ASSERT_EQ(first.Acquire(folder.str()), InstanceLock::Result::kAcquired);
    EXPECT_TRUE(first.Held());
    EXPECT_EQ(second.Acquire(folder.str()), InstanceLock::Result::kHeldElsewhere);
    EXPECT_FALSE(second.Held());
    first.Release();
    EXPECT_EQ(second.Acquire(folder.str()), InstanceLock::Result::kAcquired);
    EXPECT_TRUE(second.Held());
    // Another folder is another lock.
    pimbley::testing::TempFolder other;
    EXPECT_EQ(first.Acquire(other.str()), InstanceLock::Result::kAcquired);
}

TEST(InstanceLockWin32Test, AFolderThatCannotHoldTheLockFileStillStarts) {
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire("Q:\\no\\such\\folder"), InstanceLock::Result::kAcquired);
    EXPECT_FALSE(lock.Held());
}

}  // namespace
}  // namespace pimbley::platform
