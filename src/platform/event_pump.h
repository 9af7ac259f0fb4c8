#pragma once
// "Pump all pending events once": the only place where handlers of the viewer run.
// The program has no event loop of its own, so the pump also carries out deferred deletes
// (widgets rebuilt inside their own signal are freed by deleteLater) and paints now.
#include <functional>

namespace platform {

class EventPump {
public:
    // Delivers every pending event (input, timers, posted events), then the deferred deletes,
    // then makes every widget with a pending update paint. Exceptions of handlers are not caught
    // here; errors of the toolkit itself are ignored.
    void pump();
    // Number of pumps so far (tests count them).
    long pumps() const { return pumps_; }
    // Called at the start of every pump; tests use it to script events ("at pump N press d").
    std::function<void(long pump_number)> before_pump;

private:
    long pumps_ = 0;
};

}  // namespace platform
