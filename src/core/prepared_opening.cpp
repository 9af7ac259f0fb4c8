#include "core/prepared_opening.h"

#include "core/frame_schedule.h"
#include "core/viewer.h"

namespace {

enum class Wait { done, interrupted, given_up };

// Waits for the worker one frame period at a time on the viewer's clock, pumping events after
// each period it is not done, until `deadline`; a handler may end the pass meanwhile.
Wait wait_pumping(Viewer& v, const PrepareRequest& request, double deadline) {
    const int ended_before = v.outofimagescroll;
    v.outofimagescroll = 0;
    Wait wait = Wait::done;
    while (!v.prepare_ahead.wait_until_done(request, v.clock.now() + v.sleep_time)) {
        frame_now(v);
        if (v.outofimagescroll == 1) return Wait::interrupted;
        if (v.clock.now() > deadline) {
            wait = Wait::given_up;
            break;
        }
    }
    v.outofimagescroll = ended_before;
    return wait;
}

}  // namespace

PassOpening open_for_pass(Viewer& v, const PrepareRequest& request) {
    if (!v.prepare_ahead.enabled()) return {prepare_picture(request)};
    // A preparation that doesn't come is stuck in a file that doesn't answer: the picture is
    // passed over like a file that doesn't open, and the stream goes on.
    const double deadline = v.clock.now() + PrepareAhead::longest_preparation_seconds;
    // Prepared or under way already, or started now; then a file rewritten since it was
    // prepared is made once more, as it is now.
    for (int tries = 0; tries < 2; ++tries) {
        v.prepare_ahead.prepare_now(request);
        const Wait wait = wait_pumping(v, request, deadline);
        if (wait == Wait::interrupted) return {{}, true};
        if (wait == Wait::given_up) {
            v.prepare_ahead.give_up(request);
            return {};
        }
        bool stale = false;
        std::optional<imaging::Picture> picture = v.prepare_ahead.take(request, &stale);
        if (picture || !stale) return {std::move(picture)};
    }
    return {};
}
