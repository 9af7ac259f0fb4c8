#include "platform/clock.h"

#include <gtest/gtest.h>

#include "support/virtual_clock.h"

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
    // No spin (the sleep ends on the deadline), the default, and a spin longer than the wait.
    for (const double spin_margin : {0.0, platform::RealClock::default_spin_margin, 0.01}) {
        platform::RealClock clock(spin_margin);
        for (const double wait : {0.003, 0.0002, -0.001}) {
            const double deadline = clock.now() + wait;
            clock.wait_until(deadline);
            EXPECT_GT(clock.now(), deadline) << "margin " << spin_margin << ", wait " << wait;
        }
    }
}

}  // namespace
