#pragma once
// A clock that moves only when told to: wait_until jumps to just past the deadline, advance()
// adds time (a slow pump, a late frame). Deterministic, so a thousand frames take milliseconds.
// It moves without telling anyone: wait_on looks at it again after a short real pause
// (poll_seconds), so another thread sees a move within that.
#include <atomic>

#include "platform/clock.h"

namespace platform {

class VirtualClock : public Clock {
public:
    // Real seconds between two looks at the clock in wait_on.
    static constexpr double poll_seconds = 0.001;
    double now() override { return now_.load(); }
    void wait_until(double deadline) override;
    void wait_on(std::condition_variable& woken, std::unique_lock<std::mutex>& lock,
                 double deadline) override;
    void advance(double seconds) { now_.store(now_.load() + seconds); }
    void set(double seconds) { now_.store(seconds); }
    // Number of wait_until calls that had to move the clock (waits that really waited).
    int waits() const { return waits_; }

private:
    std::atomic<double> now_ = 1000.0;
    int waits_ = 0;
};

}  // namespace platform
