#include "core/sizing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/viewer.h"

namespace {

// Stand-in for a zero ratio of the fitted size (a picture without rows or columns).
constexpr double zero_ratio_stand_in = 10;
// Largest side that a computed size may take, pixels; far beyond any picture that opens.
constexpr double max_side = 1 << 30;

// int() of a computed side, at least 1 pixel; a side that cannot be computed (division by a
// zero width) is 1 as well.
int side(double value) {
    if (!std::isfinite(value) || value < 1) return 1;
    return static_cast<int>(std::min(value, max_side));
}

}  // namespace

void size_fitted(PictureSizes& s, int w, int h, int canvas_width, int canvas_height, int mode) {
    const double cw = canvas_width, ch = canvas_height;
    s.width_ratio = std::max(w / cw, 1.0);
    if (!std::isfinite(s.width_ratio)) s.width_ratio = 1;  // no canvas yet
    s.xsize = side(w / s.width_ratio);
    if (mode == size_canvas_width) s.xsize = side(cw);

    double rx = w / cw, ry = h / ch;
    if (rx == 0) rx = zero_ratio_stand_in;
    if (ry == 0) ry = zero_ratio_stand_in;
    const double r = rx < ry ? ry : rx;
    s.fitted_width = side(w / r);
    s.fitted_height = side(h / r);
    s.fitted_left = static_cast<int>((cw - s.fitted_width) / 2);

    if (mode == size_whole) {
        s.xsize = s.fitted_width;
        s.ysize = s.fitted_height;
    }
}

void size_display(PictureSizes& s, int w, int h, int canvas_width, int mode) {
    const double cw = canvas_width;
    switch (mode) {
    case size_natural:
        s.ysize = side(h / s.width_ratio);
        break;
    case size_halfway:
        if (cw >= w) {
            s.xsize = side((cw + w) / 2);
            s.ysize = side(h * (s.xsize / static_cast<double>(w)));
        } else {
            s.xsize = side(cw);
            s.ysize = side(h * (cw / w));
        }
        break;
    case size_canvas_width:
        s.ysize = side(h * (cw / w));
        break;
    default:
        break;
    }
}

PictureSizes picture_sizes(int w, int h, int canvas_width, int canvas_height, int mode) {
    PictureSizes s;
    size_fitted(s, w, h, canvas_width, canvas_height, mode);
    size_display(s, w, h, canvas_width, mode);
    return s;
}

QSize thumbnail_size(int w, int h, int canvas_width, int canvas_height) {
    // Truncated as real numbers: a side of a very long picture may be far beyond an int.
    const double half_height = canvas_height / 2.0;
    double tw = std::trunc(canvas_width / 3.0);
    double th = std::trunc(tw / w * h);
    if (th > half_height) {
        th = std::trunc(half_height);
        tw = std::trunc(th / h * w);
    }
    return {side(tw), side(th)};
}

bool compute_fitted(Viewer& v) {
    const imaging::Picture& work = v.gazou[1];
    PictureSizes s;
    s.ysize = v.ysize;
    size_fitted(s, work.width(), work.height(), v.canvas_width, v.canvas_height, v.mode);
    v.warusize = s.width_ratio;
    v.xsize = s.xsize;
    v.ysize = s.ysize;

    std::optional<imaging::Picture> fitted = work.resized(s.fitted_width, s.fitted_height);
    if (!fitted)
        fitted = work.resized(std::max(1, s.fitted_width - 1), std::max(1, s.fitted_height - 1));
    if (!fitted) return false;
    v.img3 = std::move(*fitted);
    v.canvas_width3 = static_cast<int>((v.canvas_width - v.img3.width()) / 2.0);
    return true;
}

void compute_display_size(Viewer& v) {
    const imaging::Picture& work = v.gazou[1];
    PictureSizes s;
    s.width_ratio = v.warusize;
    s.xsize = v.xsize;
    s.ysize = v.ysize;
    size_display(s, work.width(), work.height(), v.canvas_width, v.mode);
    v.xsize = s.xsize;
    v.ysize = s.ysize;
}
