#pragma once
// A clock that moves only when told to: wait_until jumps to just past the deadline, advance()
// adds time (a slow pump, a late frame). Deterministic, so a thousand frames take milliseconds.
#include "platform/clock.h"

namespace platform {

class VirtualClock : public Clock {
public:
    double now() override { return now_; }
    void wait_until(double deadline) override;
    void advance(double seconds) { now_ += seconds; }
    void set(double seconds) { now_ = seconds; }
    // Number of wait_until calls that had to move the clock (waits that really waited).
    int waits() const { return waits_; }

private:
    double now_ = 1000.0;
    int waits_ = 0;
};

}  // namespace platform
