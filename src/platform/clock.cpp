#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace platform {

namespace {
// Sleeping is coarse (timer slack, scheduler ticks), so the last stretch before a deadline, the
// spin margin, is spun; a sleep is worth it only when it would last this much.
constexpr double kSleepThresholdSeconds = 0.0005;
// A virtual wait lands just past its deadline, as a real one does.
constexpr double kVirtualOvershootSeconds = 1e-9;
}  // namespace

double RealClock::now() {
    using Seconds = std::chrono::duration<double>;
    return Seconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void RealClock::wait_until(double deadline) {
    const double remaining = deadline - now();
    if (remaining > spin_margin_ + kSleepThresholdSeconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(remaining - spin_margin_));
    }
    while (now() <= deadline) {
    }
}

void VirtualClock::wait_until(double deadline) {
    if (now_ > deadline) return;
    now_ = deadline + kVirtualOvershootSeconds;
    ++waits_;
}

}  // namespace platform
