#include "platform/clock.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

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

// The loop a waiting thread runs: wait_on until the clock has passed the deadline. Counts the
// waits, so that one that returns at once every time shows.
int wait_on_until_past(platform::Clock& clock, double deadline) {
    std::mutex mutex;
    std::condition_variable woken;
    std::unique_lock lock(mutex);
    int waits = 0;
    while (clock.now() <= deadline) {
        clock.wait_on(woken, lock, deadline);
        ++waits;
    }
    return waits;
}

TEST(PlatformClock, RealWaitOnSleepsToTheDeadline) {
    platform::RealClock clock;
    const double deadline = clock.now() + 0.02;
    EXPECT_LE(wait_on_until_past(clock, deadline), 3);  // a spurious wake-up or two at most
    EXPECT_GT(clock.now(), deadline);
}

TEST(PlatformClock, VirtualWaitOnSeesTheClockMovedByAnotherThread) {
    platform::VirtualClock clock;
    const double deadline = clock.now() + 0.1;
    std::thread waiter([&] { wait_on_until_past(clock, deadline); });
    clock.advance(0.05);
    clock.wait_until(deadline);  // a frame wait moves it past: the waiter returns
    waiter.join();
    EXPECT_GT(clock.now(), deadline);
}

}  // namespace
