/*
 * Builds the window's canvases from its current size. lay_out_canvases takes the outer width and
 * height in logical pixels, lets window_layout do the pure arithmetic, then creates and places the
 * canvases and stores the result in the viewer. Only the picture canvas's own size ends up in
 * screen pixels, converted with the ratio that the new canvas reports. The stored height is the
 * input of the next layout, so height and ratio must change together.
 */
#include "core/window_layout.h"

#include "core/screen_pixels.h"
#include "core/viewer.h"

namespace {

constexpr double wide_ratio = 1.5;  // outer width / height above which the side strips narrow
constexpr double side_share_narrow_window = 0.08;
constexpr double side_share_wide_window = 0.07;
constexpr double reel_band_above = 0.3;  // of the canvas height
constexpr double reel_band_below = 1.3;
const QColor canvas_colour{"black"};

// Grid columns of the outer canvas: the picture canvas spans the five between the sides.
constexpr int left_column = 0, picture_column = 1, picture_columns = 5, right_column = 6;

platform::Canvas* make_canvas(QWidget* parent, int width, int height,
                              platform::CanvasUnits units = platform::CanvasUnits::logical) {
    auto* c = new platform::Canvas(parent, width, height, canvas_colour, units);
    c->show();
    return c;
}

}  // namespace

// For 1620 x 1000 the ratio 1.62 is above 1.5, so each strip gets 0.07: 113.4 is cut to 113, and
// the picture canvas gets 1393.2, cut to 1393. The reel's band then runs from -300 to 1300. At a
// ratio of exactly 1.5 the larger share still applies.
WindowLayout window_layout(int outer_width, int height, bool side_canvases) {
    WindowLayout l;
    l.canvas_ratio = static_cast<double>(outer_width) / height;
    l.width_scale =
        l.canvas_ratio <= wide_ratio ? side_share_narrow_window : side_share_wide_window;
    l.canvas_height_top = 0 - static_cast<int>(height * reel_band_above);
    l.canvas_height_bot = static_cast<int>(height * reel_band_below);
    l.reel_width = static_cast<int>(outer_width * l.width_scale);
    l.canvas_width_side = static_cast<int>(outer_width * l.width_scale);
    l.canvas_width =
        side_canvases ? static_cast<int>(outer_width * (1 - l.width_scale * 2)) : outer_width;
    return l;
}

void lay_out_canvases(Viewer& v, bool side_canvases) {
    // canvas_width can't serve here: after a layout with side canvases it holds the narrower
    // picture canvas, in screen pixels.
    const int w = v.canvas_width_initial;
    // canvas_height counts the screen pixels of the picture canvas laid out last.
    const int h = logical_pixels(v.canvas_height, v.screen_ratio);
    // Pictures are drawn in screen pixels on the picture canvas; the rest stays logical.
    constexpr auto picture_units = platform::CanvasUnits::screen_pixels;
    v.canvas_zero = make_canvas(v.root, w, h);
    platform::grid_place(v.root, v.canvas_zero, 0, 0);
    v.canvas_zero->raise();

    const WindowLayout l = window_layout(w, h, side_canvases);
    v.canvas_ratio = l.canvas_ratio;
    v.width_scale = l.width_scale;
    v.canvas_height_top = l.canvas_height_top;
    v.canvas_height_bot = l.canvas_height_bot;
    v.reel_width = l.reel_width;
    if (side_canvases) {
        // Set only in this branch; without side canvases the viewer keeps the width of an earlier
        // layout.
        v.canvas_width_side = l.canvas_width_side;
        v.canvas_left = make_canvas(v.canvas_zero, v.canvas_width_side, h);
        v.canvas = make_canvas(v.canvas_zero, l.canvas_width, h, picture_units);
        v.canvas_right = make_canvas(v.canvas_zero, v.canvas_width_side, h);
        platform::grid_place(v.canvas_zero, v.canvas_left, 0, left_column);
        platform::grid_place(v.canvas_zero, v.canvas, 0, picture_column, 1, picture_columns);
        platform::grid_place(v.canvas_zero, v.canvas_right, 0, right_column);
    } else {
        v.canvas = make_canvas(v.canvas_zero, l.canvas_width, h, picture_units);
        platform::grid_place(v.canvas_zero, v.canvas, 0, picture_column, 1, picture_columns);
    }
    // Read only now, since h above had to be counted back with the ratio that canvas_height was
    // stored under. The conversions below need the new one.
    v.screen_ratio = v.canvas->screen_ratio();
    v.canvas_width = screen_pixels(l.canvas_width, v.screen_ratio);
    v.canvas_height = screen_pixels(h, v.screen_ratio);
    v.canvas_width2 = v.canvas_width / 2;
    v.canvas_height2 = v.canvas_height / 2;
}
