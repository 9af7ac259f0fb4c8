/*
 * Computes the next position from the state without changing it; the caller applies the returned
 * step.
 */
#include "core/pass_step.h"

#include "core/picture_positions.h"
#include "core/viewer_state.h"

PassStep step_of_pass(const viewer_state& s, int count1, int count) {
    PassStep step{count1};
    if (s.count1disable == 1) return step;
    const bool forward = s.incr <= 0;
    if (s.renzokumode == 1) {
        // A positive previous_incr means travel was backward, so equality with `forward` means the
        // direction reversed; 0 counts as forward on both sides.
        const bool turned = (s.previous_incr > 0) == forward;
        if (turned && s.Risaizumode3 == 0) {
            step.gonext2 = forward ? 2 : -2;
            step.count1 = wrapped_toward(count1, count, forward);
        } else {
            step.count1 = neighbour_in_travel(count1, count, forward);
            step.single_step_taken = true;
        }
    } else if (s.scalecommand == 0) {
        step.count1 = neighbour_in_travel(count1, count, forward);
    }
    return step;
}
