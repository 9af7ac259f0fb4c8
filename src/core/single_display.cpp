#include "core/single_display.h"

#include "core/frame_schedule.h"
#include "core/pauses.h"
#include "core/picture_item.h"
#include "core/scroll_engine.h"
#include "core/viewer.h"

namespace {

void run_scroll(Viewer& v) {
    v.initscroll = 0;
    v.in_image_scroll = 1;
    image_scroll(v);
    v.in_image_scroll = 0;
}

void draw_subwin_when_on(Viewer& v) {
    if (v.zentai_mode == 1) v.ops.create_subwin();
}

// A tall picture starts at the end the view comes from: its top at the top of the canvas, or,
// travelling up, its bottom at the bottom. This is where the scroll engine takes the view to be.
void place_for_direction(Viewer& v) {
    const double top = v.incr > 0 ? -(v.img2.height() - v.canvas_height) : 0;
    v.canvas->set_coords(v.can1, {static_cast<double>(v.canvas_width2), top});
}

}  // namespace

bool single_picture_display(Viewer& v) {
    std::optional<imaging::Picture> resized = v.gazou[1].resized(v.xsize, v.ysize);
    if (!resized) return false;
    v.img2 = std::move(*resized);
    v.pic_in_img2 = 1;

    // A wheel move that carried the last view past its end left its former speed here.
    if (v.wheel_incr_enabled == WheelHandOver::past_picture_end) {
        v.incr = v.wheel_incr;
        v.wheel_incr_enabled = WheelHandOver::none;
        v.wheel_incr = 0;
    }

    v.renzokuinit = 0;
    v.border = 0;
    v.canvas_width2 = static_cast<int>((v.canvas_width - v.img2.width()) / 2.0);
    v.crop_height = 0;
    v.crop_height2 = v.canvas_height;

    if (v.img2.height() > v.canvas_height + tall_picture_margin) {
        show_picture_item(v, v.img2, v.canvas_width2, 0);
        place_for_direction(v);
        frame_now(v);
        draw_subwin_when_on(v);
        sleeploop(v, tall_picture_lead_in);
        // The direction may have turned during the pause; the view must still lie on the picture.
        place_for_direction(v);
        run_scroll(v);
        return true;
    }

    // Short pictures are shown whole whatever the size mode; in full screen at the top edge.
    const int fitted_height = v.img3.height();
    const int top = v.canvas_height > fitted_height && v.fullscreen == 0
                        ? static_cast<int>((v.canvas_height - fitted_height) / 2.0)
                        : 0;
    show_picture_item(v, v.img3, v.canvas_width3, top);
    draw_subwin_when_on(v);
    sleeploop(v, fitted_picture_hold);
    // A standing view keeps the picture until a handler ends the scroll.
    if (v.incr == 0) run_scroll(v);
    return true;
}
