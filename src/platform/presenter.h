#pragma once
// The presenter: when a frame may be shown, and showing it. The frame schedule (core) decides
// which slot a frame is due at; the presenter waits for that slot and, once the frame's events
// have been delivered, makes the frame reach the screen. Pacing by something else than the
// timer (the display's own refresh) is a presenter of its own beside the one below.
#include "platform/clock.h"

namespace platform {

class Presenter {
public:
    virtual ~Presenter() = default;
    // Returns when the frame due at `slot` (seconds of the viewer's clock) may be made: at the
    // first moment past it, or at once when it has passed already.
    virtual void wait_for_slot(double slot) = 0;
    // Presents the frame: every widget with an update pending paints now.
    virtual void present() = 0;
};

// Paced by the clock: a slot is a point of the clock's time, waited for with its frame wait.
// `clock` must outlive the presenter.
class TimerPacedPresenter final : public Presenter {
public:
    explicit TimerPacedPresenter(Clock& clock) : clock_(clock) {}
    void wait_for_slot(double slot) override { clock_.wait_until(slot); }
    void present() override;

private:
    Clock& clock_;
};

}  // namespace platform
