#include "overlays/rotation.h"

#include "core/strip_position.h"
#include "core/viewer.h"

namespace {

constexpr int quarter_turns_per_round = 4;

}  // namespace

void rotateimage(Viewer& v) {
    // The crop's rectangle was drawn on the picture as it stood.
    v.area_count1 = 0;
    if (v.renzokumode == 1) find_current_count1(v, 1);
    v.count1disable = 1;
    v.outofimagescroll = 1;
    v.renzokuinit = 1;
    v.rotatecount1 = v.count1;
    if (v.previous_rotatecount1 != v.count1) v.rotatecount = 0;
    v.rotatecount = (v.rotatecount + 1) % quarter_turns_per_round;
    v.previous_rotatecount1 = v.rotatecount1;
}
