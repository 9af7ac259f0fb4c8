#include "support/virtual_clock.h"

#include <chrono>

namespace platform {

namespace {
// A virtual wait lands just past its deadline, as a real one does.
constexpr double kVirtualOvershootSeconds = 1e-9;
}  // namespace

void VirtualClock::wait_until(double deadline) {
    if (now_.load() > deadline) return;
    now_.store(deadline + kVirtualOvershootSeconds);
    ++waits_;
}

void VirtualClock::wait_on(std::condition_variable& woken, std::unique_lock<std::mutex>& lock,
                           double deadline) {
    if (now_.load() > deadline) return;
    woken.wait_for(lock, std::chrono::duration<double>(poll_seconds));
}

}  // namespace platform
