#include "core/strip_position.h"

#include "core/picture_positions.h"
#include "core/viewer.h"

void find_current_count1(Viewer& v, int make_current) {
    // A single picture (or none yet) is the current one.
    if (v.pic_in_img2 == 1) {
        v.count1x = v.count1;
        return;
    }
    // The middle row of the view against the join; on the join counts as the upper picture.
    const double m = v.crop_height + v.canvas_height / 2.0 - v.img2_border;
    const bool upper = m <= 0;
    int x = 0;
    if (v.previous_incr <= 0) {
        x = upper ? v.count1 - 1 : v.count1;  // kept part above the newest picture
    } else {
        x = upper ? v.count1 : v.count1 + 1;  // newest picture above the kept part
    }
    v.count1x = wrapped(x, v.count);
    if (make_current == 1) v.count1 = v.count1x;
}
