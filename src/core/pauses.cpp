#include "core/pauses.h"

#include "core/viewer.h"

namespace {

void pause_frames(Viewer& v, double seconds, bool stop_on_outofimagescroll) {
    const double start = v.clock.now();
    for (int k = 1; k * v.sleep_time < seconds; ++k) {
        v.clock.wait_until(start + k * v.sleep_time);
        v.pump.pump();
        if (stop_on_outofimagescroll && v.outofimagescroll == 1) return;
    }
}

}  // namespace

void sleeploop(Viewer& v, double seconds) { pause_frames(v, seconds, true); }

void sleeploop2(Viewer& v, double seconds) { pause_frames(v, seconds, false); }
