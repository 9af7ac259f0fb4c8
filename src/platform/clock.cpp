#include "platform/clock.h"

#include <sys/prctl.h>
#include <time.h>

#include <cerrno>
#include <chrono>
#include <cmath>

namespace platform {

namespace {
// Sleeping is coarse (scheduler wake-up latency), so the last stretch before a deadline, the
// spin margin, is spun; a sleep is worth it only when it would last this much.
constexpr double kSleepThresholdSeconds = 0.0005;
// The kernel may wake a sleeper this much late to merge wake-ups (50 us by default); frame
// waits ask for the least.
constexpr unsigned long kTimerSlackNanoseconds = 1;
constexpr double kNanosecondsPerSecond = 1e9;

void ask_for_least_timer_slack() {
    thread_local const bool asked = [] {
        prctl(PR_SET_TIMERSLACK, kTimerSlackNanoseconds, 0, 0, 0);
        return true;
    }();
    (void)asked;
}

// Sleeps until the monotonic clock, the steady clock's source, reads `wake`.
void sleep_until_monotonic(double wake) {
    timespec at{};
    double whole = 0;
    at.tv_nsec = static_cast<long>(std::modf(wake, &whole) * kNanosecondsPerSecond);
    at.tv_sec = static_cast<time_t>(whole);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}
}  // namespace

double RealClock::now() {
    using Seconds = std::chrono::duration<double>;
    return Seconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void RealClock::wait_until(double deadline) {
    const double remaining = deadline - now();
    if (remaining > spin_margin_ + kSleepThresholdSeconds) {
        ask_for_least_timer_slack();
        sleep_until_monotonic(deadline - spin_margin_);
    }
    while (now() <= deadline) {
    }
}

void RealClock::wait_on(std::condition_variable& woken, std::unique_lock<std::mutex>& lock,
                        double deadline) {
    // now() counts seconds of the steady clock since its epoch; this is the same instant.
    using Seconds = std::chrono::duration<double>;
    const auto at = std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(Seconds(deadline)));
    woken.wait_until(lock, at);
}

}  // namespace platform
