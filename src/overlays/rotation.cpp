#include "overlays/rotation.h"

#include "core/view_restart.h"
#include "core/viewer.h"

namespace {

constexpr int quarter_turns_per_round = 4;

}  // namespace

void rotateimage(Viewer& v) {
    // The crop's rectangle was drawn on the picture as it stood.
    v.area_count1 = 0;
    restart_view_at_picture_in_view(v);
    v.rotatecount1 = v.count1;
    if (v.previous_rotatecount1 != v.count1) v.rotatecount = 0;
    v.rotatecount = (v.rotatecount + 1) % quarter_turns_per_round;
    v.previous_rotatecount1 = v.rotatecount1;
}
