#include "support/virtual_clock.h"

namespace platform {

namespace {
// A virtual wait lands just past its deadline, as a real one does.
constexpr double kVirtualOvershootSeconds = 1e-9;
}  // namespace

void VirtualClock::wait_until(double deadline) {
    if (now_ > deadline) return;
    now_ = deadline + kVirtualOvershootSeconds;
    ++waits_;
}

}  // namespace platform
