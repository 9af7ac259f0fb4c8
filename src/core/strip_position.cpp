#include "core/strip_position.h"

#include "core/viewer.h"

void find_current_count1(Viewer& v, int make_current) {
    // A single picture (or none yet) is the current one.
    v.count1x = v.count1;
    if (make_current == 1) v.count1 = v.count1x;
}
