#include "platform/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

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

// A frame that leaves its wait late is a late frame, so a wait must end soon after its deadline,
// not merely after it. The upper bound is a correctness bound, not a speed figure: a wait that
// sleeps to shortly before the deadline and spins the rest ends within microseconds (under 0.1 ms
// in the median even on two cores shared with six busy threads), but single waits there lose the
// processor for a scheduler slice, up to about 10 ms. 5 ms on the best of nine waits passes
// such a machine (on one loaded with more busy threads than cores, most of the nine were seen
// late), while a wait that sleeps to the wrong time, or in coarse timer ticks, oversleeps every
// time by a large part of a 16.7 ms frame. The best, not the median or the maximum, so that
// preempted waits don't fail the test. A spin through the whole of a long wait competes for
// the processor like any busy thread and is late by whole slices under such load; that path is
// only held to ending past its deadline.
TEST(PlatformClock, RealWaitEndsJustPastTheDeadline) {
    constexpr int waits = 9;
    constexpr double max_best_overshoot_seconds = 0.005;
    // No spin (the sleep ends on the deadline), the default, and a spin longer than the wait.
    for (const double spin_margin : {0.0, platform::RealClock::default_spin_margin, 0.01}) {
        platform::RealClock clock(spin_margin);
        for (const double wait : {0.003, 0.0002, -0.001}) {
            const auto where = testing::Message() << "margin " << spin_margin << ", wait " << wait;
            std::vector<double> overshoots;
            for (int i = 0; i < waits; ++i) {
                const double start = clock.now();
                const double deadline = start + wait;
                clock.wait_until(deadline);
                const double end = clock.now();
                EXPECT_GT(end, deadline) << where;
                overshoots.push_back(end - std::max(deadline, start));  // a passed one: at once
            }
            if (spin_margin > platform::RealClock::default_spin_margin) continue;
            // The best of the waits: a machine busy on every core may keep this thread off a
            // core for any one of them, but a wait that overshoots by itself does so every time.
            std::sort(overshoots.begin(), overshoots.end());
            EXPECT_LT(overshoots.front(), max_best_overshoot_seconds) << where;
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
