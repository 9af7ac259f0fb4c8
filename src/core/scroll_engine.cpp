#include "core/scroll_engine.h"

#include <algorithm>
#include <cstdlib>

#include "core/constants.h"
#include "core/frame_schedule.h"
#include "core/pauses.h"
#include "core/picture_item.h"
#include "core/screen_pixels.h"
#include "core/viewer.h"
#include "platform/window_bindings.h"

namespace {

// End pauses of a single picture in non-SEQ mode, seconds: the far end held, then the fitted
// picture shown.
constexpr double bottom_end_hold = 1.5, bottom_fitted_hold = 1.5;
constexpr double top_end_hold = 1.0, top_fitted_hold = 2.0;

// The wheel's step unit: 4 % of the canvas height, at least 5 pixels.
constexpr double wheel_unit_of_height = 0.04;
constexpr double wheel_unit_min = 5;

void clear_subwin(Viewer& v) { v.canvas->remove(QString::fromUtf8(subwindow_tag)); }

void redraw_subwin(Viewer& v) {
    clear_subwin(v);
    v.ops.create_subwin();
}

// A frame's move: the picture moves by the frame's step; the reel follows incr only.
void move_picture(Viewer& v, bool it_was_wheel_mode) {
    if (v.wheel_incr_enabled == WheelHandOver::move_then_restore && !it_was_wheel_mode) {
        v.wheel_incr_enabled = WheelHandOver::none;
        v.canvas->move(v.can1, 0, screen_step(v.incr, v.screen_ratio));
        v.incr = v.wheel_incr;
    }
    if (!it_was_wheel_mode && v.wheel_incr_enabled == WheelHandOver::none)
        v.canvas->move(v.can1, 0, screen_step(v.incr, v.screen_ratio) + v.wheel);
    v.wheel = 0;
    if (v.film_reel_mode == 1) v.ops.reel_advance();
}

// A frame's sub-window refresh, after the pump: the sub-window is cleared while it is off;
// while it is on, it is drawn afresh when asked for (zentai_show) and when the middle of the
// view crosses the join of a two-picture strip, so that it shows the picture now in the middle.
void refresh_subwin(Viewer& v) {
    if (v.zentai_mode == 0) clear_subwin(v);
    if (v.pic_in_img2 == 1 && v.zentai_mode == 1 && v.zentai_show == 1) {
        redraw_subwin(v);
        v.zentai_show = 0;
    }
    if (v.pic_in_img2 == 2 && v.zentai_mode == 1) {
        const double d = v.crop_height + v.canvas_height / 2.0 - v.img2_border;
        const int top1bot0 = d > 0 ? 0 : 1;
        if (top1bot0 != v.prev_top1bot0) redraw_subwin(v);
        if (v.zentai_show == 1) {
            redraw_subwin(v);
            v.zentai_show = 0;
        }
        v.prev_top1bot0 = top1bot0;
    }
}

// The end of a single picture: its far end held, then the whole picture fitted.
void show_end_of_picture(Viewer& v, double end_hold, double fitted_hold) {
    sleeploop(v, end_hold);
    show_picture_item(v, v.img3, v.canvas_width3, 0, /*clickable=*/false);
    if (v.outofimagescroll == 1) return;
    frame_now(v);
    sleeploop(v, fitted_hold);
}

enum class FrameResult { go_on, scroll_ends };

FrameResult run_frame(Viewer& v) {
    v.crop_height = v.crop_height - screen_step(v.incr, v.screen_ratio) - v.wheel;
    v.crop_height2 = v.crop_height + v.canvas_height;
    bool it_was_wheel_mode = false;
    const int strip_height = v.img2.height();

    // A wheel step past an end: stand this frame, then leave the picture at one pixel a frame
    // (or, in SEQ mode, hand over to the next strip) with the former speed kept in wheel_incr.
    auto overshoot = [&](double clamp_to, int leaving_step) {
        v.crop_height2 = clamp_to;
        v.wheel = 0;
        v.wheel_incr = v.incr;
        v.incr = leaving_step;
        v.wheel_incr_enabled = WheelHandOver::past_picture_end;
        it_was_wheel_mode = true;
        if (v.renzokumode == 1) {
            v.outofimagescroll = 1;
            v.wheel_incr_enabled = WheelHandOver::past_strip_end;
        }
    };
    if (v.crop_height2 > strip_height && v.wheel < 0) overshoot(strip_height, -1);
    if (v.crop_height2 < v.canvas_height && v.wheel > 0) overshoot(v.canvas_height, 1);

    move_picture(v, it_was_wheel_mode);
    // Rows of a tall picture take longer than a frame to make: made while the frame waits for
    // its slot, not while it paints.
    v.canvas->prepare_painted_rows();
    next_frame(v);
    if (v.outofimagescroll == 1) return FrameResult::scroll_ends;

    refresh_subwin(v);

    const bool moving = it_was_wheel_mode || v.incr != 0;
    if (!moving) return FrameResult::go_on;
    if (v.crop_height2 > v.img2.height()) {
        if (v.renzokumode == 0) show_end_of_picture(v, bottom_end_hold, bottom_fitted_hold);
        return FrameResult::scroll_ends;
    }
    if (v.crop_height2 < v.canvas_height) {
        if (v.renzokumode == 0) show_end_of_picture(v, top_end_hold, top_fitted_hold);
        return FrameResult::scroll_ends;
    }
    return FrameResult::go_on;
}

}  // namespace

void image_scroll(Viewer& v) {
    v.in_image_scroll = 1;
    v.ops.bindRisaizu();
    if (v.wheel_incr_enabled == WheelHandOver::past_picture_end) {
        v.incr = v.wheel_incr;
        v.wheel_incr_enabled = WheelHandOver::move_then_restore;
    }
    if (v.wheel_incr_enabled == WheelHandOver::past_strip_end) {
        v.incr = v.incr * std::abs(v.wheel_incr) * 2;
        v.wheel_incr_enabled = WheelHandOver::move_then_restore;
    }
    if (v.renzokumode == 0) v.crop_height = 0;
    v.crop_height2 = v.crop_height + v.canvas_height;
    if (v.incr > 0 && v.renzokumode == 0) v.crop_height = v.img2.height() - v.canvas_height;

    while (v.outofimagescroll == 0) {
        if (run_frame(v) == FrameResult::scroll_ends) return;
    }
}

void skip_quater_canvas(Viewer& v) {
    if (v.crop_height < 1) return;
    const int quarter = v.canvas_height / 4;
    auto jump = [&v](double by) {  // by > 0: the view travels down, the picture moves up
        v.crop_height += by;
        v.canvas->move(v.can1, 0, -by);
    };
    if (v.incr > 0) {
        if (v.crop_height - v.canvas_height2 >= 0) {
            jump(-v.canvas_height2);
        } else if (v.crop_height - quarter >= 0) {
            jump(-quarter);
        } else {
            jump(-v.crop_height);
        }
        return;
    }
    const double bottomofimage = v.img2.height() - v.canvas_height;
    if (v.crop_height + v.canvas_height2 <= bottomofimage) {
        jump(v.canvas_height2);
    } else if (v.crop_height + quarter <= bottomofimage) {
        jump(quarter);
    } else {
        jump(bottomofimage - v.crop_height);
    }
}

void mouse_wheel(Viewer& v, int delta) {
    if (v.in_image_scroll == 0) return;
    int sign = 0;
    if (delta >= platform::wheel_notch) sign = 1;
    if (delta <= -platform::wheel_notch) sign = -1;
    if (sign == 0) return;

    const double m = std::max(wheel_unit_of_height * v.canvas_height, wheel_unit_min);
    const double speed = std::abs(v.incr);
    // A notch against the direction of travel jumps further than one along it.
    double up = 0, down = 0;  // picture down (view up) and picture up (view down)
    if (v.incr == 0) {
        up = 2.5 * m;
        down = 2.5 * m;
    } else if (v.incr == -1) {
        up = 5 * m;
        down = 2.5 * m;
    } else if (v.incr < -1) {
        up = 1.5 * m * speed;
        down = m * speed;
    } else if (v.incr == 1) {
        up = 2.5 * m;
        down = 5 * m;
    } else {
        up = m * speed;
        down = 1.5 * m * speed;
    }
    v.wheel = sign > 0 ? up : -down;
}
