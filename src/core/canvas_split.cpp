/*
 * Works out the width left for the picture canvas once both side strips are taken off the outer
 * canvas.
 */
#include "core/canvas_split.h"

namespace {
constexpr double wide_ratio = 1.5;  // outer width / height above which the strips narrow
constexpr double side_share_narrow_window = 0.08;
constexpr double side_share_wide_window = 0.07;
}  // namespace

double side_strip_share(int outer_width, int outer_height) {
    const double ratio = static_cast<double>(outer_width) / outer_height;
    return ratio <= wide_ratio ? side_share_narrow_window : side_share_wide_window;
}

int picture_canvas_width(int outer_width, int outer_height, int film_reel_mode) {
    if (film_reel_mode != 1) return outer_width;
    // The cast drops the fraction: 1920 by 1080 has ratio 1.78, so 1920 * 0.86 = 1651.2 gives
    // 1651.
    return static_cast<int>(outer_width * (1 - side_strip_share(outer_width, outer_height) * 2));
}
