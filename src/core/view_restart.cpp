/*
 * Only fields change here; the picture-in-view variant settles count1, then raises the same flags.
 */
#include "core/view_restart.h"

#include "core/strip_position.h"
#include "core/viewer.h"

void restart_view_at(Viewer& v, int position) {
    v.count1 = position;
    v.count1disable = 1;
    v.outofimagescroll = 1;
    v.renzokuinit = 1;
}

void restart_view_at_picture_in_view(Viewer& v) {
    // Must run before the restart, whose argument is the count1 updated here.
    if (v.renzokumode == 1) find_current_count1(v, 1);
    restart_view_at(v, v.count1);
}
