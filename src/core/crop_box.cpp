#include "core/crop_box.h"

#include <algorithm>
#include <cmath>

#include "core/viewer_state.h"

namespace {

constexpr double max_box_side = 1 << 30;  // pixels; anything beyond an int lies outside anyway

// [0, size] of a picture side, and a box side of at least one pixel inside it.
void clamp_side(int& from, int& to, int size) {
    size = std::max(size, 1);
    from = std::clamp(from, 0, size);
    to = std::clamp(to, 0, size);
    if (to > from) return;
    if (to < size) {
        to = from + 1;
    } else {
        from = to - 1;
    }
}

}  // namespace

ThumbnailRectangle drawn_rectangle(const viewer_state& s) {
    ThumbnailRectangle r{s.startX, s.startY, s.curX, s.curY, std::nullopt};
    if (s.canvas) r.thumbnail = s.canvas->bbox(s.label4);
    return r;
}

CropBox crop_box(const ThumbnailRectangle& r, int picture_width, int picture_height) {
    double xx0 = 0, yy0 = 0, ratio = 1;
    if (r.thumbnail && r.thumbnail->width() > 0) {
        xx0 = r.thumbnail->left();
        yy0 = r.thumbnail->top();
        ratio = picture_width / std::abs(r.thumbnail->width());
    }
    // Truncated, as the thumbnail's pixels are counted.
    const auto picture_pixel = [ratio](double at, double origin) {
        return static_cast<int>(std::clamp((at - origin) * ratio, -max_box_side, max_box_side));
    };
    const int tx0 = picture_pixel(r.startX, xx0), ty0 = picture_pixel(r.startY, yy0);
    const int tx1 = picture_pixel(r.curX, xx0), ty1 = picture_pixel(r.curY, yy0);
    CropBox b{std::min(tx0, tx1), std::min(ty0, ty1), std::max(tx0, tx1), std::max(ty0, ty1)};
    clamp_side(b.rx0, b.rx1, picture_width);
    clamp_side(b.ry0, b.ry1, picture_height);
    return b;
}
