#include "core/prepared_opening.h"

#include "core/viewer.h"

namespace {

// Waits for the worker one frame period at a time on the viewer's clock, pumping events after
// each period it is not done; false when a handler ended the pass meanwhile.
bool wait_pumping(Viewer& v, const PrepareRequest& request) {
    const int ended_before = v.outofimagescroll;
    v.outofimagescroll = 0;
    for (;;) {
        if (v.prepare_ahead.wait_until_done(request, v.clock.now() + v.sleep_time)) break;
        v.pump.pump();
        if (v.outofimagescroll == 1) return false;
    }
    v.outofimagescroll = ended_before;
    return true;
}

}  // namespace

PassOpening open_for_pass(Viewer& v, const PrepareRequest& request) {
    if (!v.prepare_ahead.enabled()) return {prepare_picture(request)};
    // Prepared or under way already, or started now; then a file rewritten since it was
    // prepared is made once more, as it is now.
    for (int tries = 0; tries < 2; ++tries) {
        v.prepare_ahead.prepare_now(request);
        if (!wait_pumping(v, request)) return {{}, true};
        bool stale = false;
        std::optional<imaging::Picture> picture = v.prepare_ahead.take(request, &stale);
        if (picture || !stale) return {std::move(picture)};
    }
    return {};
}
