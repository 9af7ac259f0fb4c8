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

// A point of the thumbnail on one axis as a picture pixel, truncated as the thumbnail's pixels
// are counted. A point on the thumbnail's far edge (`far`, where a drag past it is held) is the
// picture's far edge: the thumbnail's side was truncated, and the horizontal scale that serves
// both axes maps that edge short of it (a 600 x 200 picture's 416 x 138 thumbnail: 199.04).
int picture_pixel(double at, double origin, double far, double ratio, int picture_side) {
    if (at >= far) return picture_side;
    return static_cast<int>(std::clamp((at - origin) * ratio, -max_box_side, max_box_side));
}

}  // namespace

ThumbnailRectangle drawn_rectangle(const viewer_state& s) {
    ThumbnailRectangle r{s.startX, s.startY, s.curX, s.curY, std::nullopt};
    if (s.canvas) r.thumbnail = s.canvas->bbox(s.label4);
    return r;
}

CropBox crop_box(const ThumbnailRectangle& r, int picture_width, int picture_height) {
    double xx0 = 0, yy0 = 0, ratio = 1, far_x = max_box_side, far_y = max_box_side;
    if (r.thumbnail && r.thumbnail->width() > 0) {
        xx0 = r.thumbnail->left();
        yy0 = r.thumbnail->top();
        ratio = picture_width / std::abs(r.thumbnail->width());
        far_x = r.thumbnail->right();
        far_y = r.thumbnail->bottom();
    }
    const auto x = [&](double at) { return picture_pixel(at, xx0, far_x, ratio, picture_width); };
    const auto y = [&](double at) { return picture_pixel(at, yy0, far_y, ratio, picture_height); };
    const int tx0 = x(r.startX), ty0 = y(r.startY), tx1 = x(r.curX), ty1 = y(r.curY);
    CropBox b{std::min(tx0, tx1), std::min(ty0, ty1), std::max(tx0, tx1), std::max(ty0, ty1)};
    clamp_side(b.rx0, b.rx1, picture_width);
    clamp_side(b.ry0, b.ry1, picture_height);
    return b;
}
