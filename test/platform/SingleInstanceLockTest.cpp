#include "platform/SingleInstanceLock.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(SingleInstanceLock, SecondLockFailsUntilFirstIsReleased)
{
    TempDir dir;
    SingleInstanceLock first(dir.path());
    SingleInstanceLock second(dir.path());
    ASSERT_TRUE(first.acquire());
    EXPECT_FALSE(second.acquire());
    first.release();
    EXPECT_TRUE(second.acquire());
}
