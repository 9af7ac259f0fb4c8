#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(PlatformClock, VirtualWaitLandsJustPastTheDeadline) {
    platform::VirtualClock clock;
    clock.set(10.0);
    clock.wait_until(10.5);
    EXPECT_GT(clock.now(), 10.5);
    EXPECT_LT(clock.now(), 10.5 + 1e-6);
    EXPECT_EQ(clock.waits(), 1);

    const double before = clock.now();
    clock.wait_until(10.2);  // already past: no wait
    EXPECT_EQ(clock.now(), before);
    EXPECT_EQ(clock.waits(), 1);

    clock.set(11.0);
    clock.wait_until(11.0);  // a reading equal to the deadline is not past it
    EXPECT_GT(clock.now(), 11.0);
    EXPECT_EQ(clock.waits(), 2);

    clock.advance(0.25);
    EXPECT_NEAR(clock.now(), 11.25, 1e-6);
}

TEST(PlatformClock, RealWaitReturnsPastTheDeadline) {
    platform::RealClock clock;
    const double deadline = clock.now() + 0.003;
    clock.wait_until(deadline);
    EXPECT_GT(clock.now(), deadline);
}

}  // namespace
