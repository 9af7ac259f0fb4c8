#pragma once
// Monotonic time in seconds, and the wait that frame pacing and the timed pauses use.
// The viewer reads time only through this interface, so tests can run under a virtual clock.
//
// Threads: one thread moves a clock (its frame waits, and a virtual clock's advance and set);
// now() and wait_on() may be called from any other thread meanwhile.
#include <condition_variable>
#include <mutex>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds on a monotonic scale with an arbitrary origin.
    virtual double now() = 0;
    // Returns at the first reading of now() that is past `deadline` (at once when it already is).
    virtual void wait_until(double deadline) = 0;
    // A wait for another thread than the one that moves the clock: waits on `woken` (with
    // `lock` held on entry and on return, as std::condition_variable::wait) until it is
    // notified or the clock has passed `deadline`. It may return sooner, so callers re-check
    // now() and their own condition in a loop.
    virtual void wait_on(std::condition_variable& woken, std::unique_lock<std::mutex>& lock,
                         double deadline) = 0;
};

// The machine's steady clock. wait_until sleeps until shortly before the deadline and spins the
// rest, so that a frame leaves its wait at the first reading past its slot without burning a core.
// The sleep is to an absolute time with the least timer slack, so it seldom wakes late.
class RealClock : public Clock {
public:
    // The default spin margin, seconds: the stretch before a deadline that is spun, not slept.
    // Each frame spins about this long, so it is kept just above a prompt wake-up (60-140 us
    // with the least timer slack, measured on a busy 15-core machine); a wake-up later than
    // that is a thread kept off the processor, by milliseconds, which no margin of spin covers.
    static constexpr double default_spin_margin = 0.0002;
    explicit RealClock(double spin_margin_seconds = default_spin_margin)
        : spin_margin_(spin_margin_seconds) {}
    double now() override;
    void wait_until(double deadline) override;
    // A condition wait up to the deadline on the steady clock.
    void wait_on(std::condition_variable& woken, std::unique_lock<std::mutex>& lock,
                 double deadline) override;

private:
    double spin_margin_;
};

}  // namespace platform
