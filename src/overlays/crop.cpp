#include "overlays/crop.h"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/crop_box.h"
#include "core/frame_schedule.h"
#include "core/strip_position.h"
#include "core/view_restart.h"
#include "core/viewer.h"
#include "overlays/subwin.h"

namespace {

const QColor crop_frame_colour{"brown"};
constexpr int crop_frame_width_px = 4;

// The pointer's pixel.
int pixel(double coordinate) { return static_cast<int>(std::floor(coordinate)); }

bool scroll_runs(const Viewer& v) { return v.in_image_scroll == 1; }

platform::ItemId new_frame(Viewer& v, int x0, int y0, int x1, int y1) {
    return v.canvas->create_rectangle(x0, y0, x1, y1, crop_frame_colour, crop_frame_width_px,
                                      std::nullopt, {QString::fromUtf8(subwindow_tag)});
}

void resume_unless_stopped(Viewer& v) {
    if (v.still_mode == 0) v.incr = v.pre_incr;
}

// An accepted rectangle ends the scroll: the display loop opens count1 again, maps the rectangle
// and cuts the picture, and starts a fresh strip with it.
void hand_over_to_the_loop(Viewer& v) {
    restart_view_at(v, v.count1);
    v.Risaizumode = 1;
}

// A drag that can't be taken: the rectangle accepted before stays, and the scroll goes on.
void give_up_drag(Viewer& v) {
    v.Risaizumode = 0;
    v.startX = v.prev_startX;
    v.startY = v.prev_startY;
    v.curX = v.prev_curX;
    v.curY = v.prev_curY;
    resume_unless_stopped(v);
}

void reject(Viewer& v) {
    give_up_drag(v);
    // The frame goes back where it was: on the thumbnail of the crop owner, and nowhere on
    // another picture's thumbnail, where the owner's rectangle (or the empty one at the
    // canvas's corner, when nothing was ever cropped) would say something false.
    find_current_count1(v, 2);
    if (v.area_count1 != 0 && v.area_count1 == v.count1x)
        v.canvas->set_coords(v.area,
                             {double(v.startX), double(v.startY), double(v.curX), double(v.curY)});
    else
        v.canvas->remove(v.area);
}

// The thumbnail that took the press left the canvas before the release (the sub-window was
// redrawn or cleared: the middle of the view crossed a join, a new strip began, the sub-window
// or the canvases were switched). Its release will never come, so the drag ends here as a
// rejected one ends, or the view would stand until the next press. The drag's frame goes with
// the sub-window; a redrawn sub-window brings the owner's crop frame back itself.
void crop_drag_lost(Viewer& v) {
    if (v.pressevent != 1) return;
    v.pressevent = 0;
    give_up_drag(v);
    v.canvas->remove(v.area);
}

void accept(Viewer& v) {
    v.startX = v.press_startX;
    v.startY = v.press_startY;
    v.curX = v.motion_curX;
    v.curY = v.motion_curY;
    v.canvas->remove(v.area);
    draw_crop_frame(v);
    frame_now(v);

    find_current_count1(v, 1);
    if (v.area_count1 == v.count1x) {
        // The owner's crop drawn again.
        hand_over_to_the_loop(v);
        v.Risaizumode2 = 1;
        v.Risaizumode4 = 1;
        resume_unless_stopped(v);
        return;
    }
    v.area_count1 = v.count1x;
    hand_over_to_the_loop(v);
    v.Risaizumode2 = 0;
    v.Risaizumode3 = 0;
    if (v.buttonp1 && v.buttonp1->isVisible()) v.buttonp1->setFocus(Qt::OtherFocusReason);
    resume_unless_stopped(v);
}

}  // namespace

void bindRisaizu(Viewer& v) {
    if (!v.canvas || !v.canvas->exists(v.label4)) return;
    v.canvas->bind(
        v.label4,
        {[&v](QPointF at) { RisaizuPress(v, at); }, [&v](QPointF at) { RisaizuMotion(v, at); },
         [&v](QPointF at) { RisaizuRelease(v, at); }, [&v] { crop_drag_lost(v); }});
}

void RisaizuPress(Viewer& v, QPointF at) {
    if (!scroll_runs(v)) return;
    v.canvas->remove(v.area);
    v.prev_startX = v.startX;
    v.prev_startY = v.startY;
    v.prev_curX = v.curX;
    v.prev_curY = v.curY;
    v.motion_curX = 0;
    v.motion_curY = 0;
    v.press_startX = pixel(at.x());
    v.press_startY = pixel(at.y());
    if (v.incr != 0) {
        v.pre_incr = v.incr;
        v.incr = 0;
    }
    v.area = new_frame(v, v.press_startX, v.press_startY, v.press_startX, v.press_startY);
    v.pressevent = 1;
}

void RisaizuMotion(Viewer& v, QPointF at) {
    if (!scroll_runs(v) || v.pressevent != 1) return;
    const std::optional<QRectF> box = v.canvas->bbox(v.label4);
    if (!box) return;
    v.motion_curX = std::clamp(pixel(at.x()), pixel(box->left()), pixel(box->right()));
    v.motion_curY = std::clamp(pixel(at.y()), pixel(box->top()), pixel(box->bottom()));
    v.canvas->set_coords(v.area, {double(v.press_startX), double(v.press_startY),
                                  double(v.motion_curX), double(v.motion_curY)});
}

void RisaizuRelease(Viewer& v, QPointF) {
    if (!scroll_runs(v) || v.pressevent != 1) return;
    v.pressevent = 0;
    const bool no_motion = v.motion_curX == 0 && v.motion_curY == 0;
    // The least rectangle is a gesture of the hand: logical, as the pointer moves.
    const double min_side = crop_min_side_px * v.screen_ratio;
    if (no_motion || std::abs(v.press_startX - v.motion_curX) < min_side ||
        std::abs(v.press_startY - v.motion_curY) < min_side) {
        reject(v);
        return;
    }
    accept(v);
}

void map_crop(Viewer& v) {
    const CropBox box = crop_box(drawn_rectangle(v), v.img0.width(), v.img0.height());
    v.rx0 = box.rx0;
    v.ry0 = box.ry0;
    v.rx1 = box.rx1;
    v.ry1 = box.ry1;
}

void draw_crop_frame(Viewer& v) {
    if (!v.canvas) return;
    v.area = new_frame(v, v.startX, v.startY, v.curX, v.curY);
}
