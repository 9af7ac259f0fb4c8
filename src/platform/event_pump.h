#pragma once
// "Deliver all pending events once": the only place where handlers of the viewer run.
// The program has no event loop of its own, so the delivery also carries out deferred deletes
// (widgets rebuilt inside their own signal are freed by deleteLater). Painting is not done here:
// the presenter (platform/presenter.h) presents the frame after its events are delivered.
#include <functional>

namespace platform {

class EventPump {
public:
    // Delivers every pending event (input, timers, posted events), then the deferred deletes.
    // Exceptions of handlers are not caught here; errors of the toolkit itself are ignored.
    void deliver();
    // Number of deliveries so far (tests count them).
    long pumps() const { return pumps_; }
    // Called at the start of every delivery with its number; tests use it to script events.
    std::function<void(long pump_number)> before_pump;

private:
    long pumps_ = 0;
};

}  // namespace platform
