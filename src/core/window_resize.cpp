#include "core/window_resize.h"
#include "core/constants.h"

#include <QWidget>

#include "core/frame_schedule.h"
#include "core/screen_pixels.h"
#include "core/strip_position.h"
#include "core/view_restart.h"
#include "core/viewer.h"

namespace {

// Border widths of the window and the picture canvas, pixels: none in full screen.
constexpr int window_border_px = 1;

// Runs a frame at once, unless a size change is already being handled further up the call
// chain: that frame delivers the rest, and a burst of size changes must not nest one frame per
// change.
void frame_once_not_nested(Viewer& v) {
    if (v.resize.in_configure) return;
    v.resize.in_configure = true;
    struct Reset {
        Viewer& v;
        ~Reset() { v.resize.in_configure = false; }
    } reset{v};
    frame_now(v);
}

// Travelling down the list the loop's next step brings count1 back to the picture in view;
// travelling up it takes one more, as the loop steps down.
void seq_reposition(Viewer& v) {
    if (v.incr <= 0) {
        v.count1 -= 1;
        if (v.count1 < 0) v.count1 = v.count - 1;
    } else {
        v.count1 += 1;
        if (v.count1 > v.count) v.count1 = 0;
        v.count1 += 1;
        if (v.count1 > v.count) v.count1 = 0;
    }
    v.outofimagescroll = 1;
    v.renzokuinit = 1;
}

void switch_full_screen(Viewer& v) {
    v.canvas->remove(QString::fromLatin1(picture_tag));
    v.canvas->remove(QString::fromLatin1(subwindow_tag));
    v.configevent = ConfigEvent::full_screen;
    if (v.fullscreen == 0) {
        platform::grid_border(v.root, 0);
        v.root->setWindowState(v.root->windowState() | Qt::WindowFullScreen);
        v.fullscreen = 1;
    } else {
        platform::grid_border(v.root, window_border_px);
        v.root->setWindowState(v.root->windowState() & ~Qt::WindowFullScreen);
        v.fullscreen = 0;
    }
    if (v.display == 1) v.ops.w5button();
    find_current_count1(v, 1);  // in every mode, not only in SEQ mode
    restart_view_at(v, v.count1);
    v.area_count1 = 0;
    // The window manager answers later; the next pass must not build the view at the old size.
    v.resize.awaited_until = v.clock.now() + full_screen_resize_wait_seconds;
}

}  // namespace

void configure(Viewer& v, QSize size) {
    v.area_count1 = 0;
    v.outofimagescroll = 1;
    v.fromreel = 1;
    // Until the rebuild lays the canvases out anew, the picture canvas is taken as the outer one.
    v.canvas_width = screen_pixels(size.width(), v.screen_ratio);
    v.canvas_height = screen_pixels(size.height(), v.screen_ratio);
    v.canvas_width2 = v.canvas_width / 2;
    v.canvas_height2 = v.canvas_height / 2;
    v.canvas_width_initial = size.width();
    v.resize.last_at = v.clock.now();
    v.resize.awaited_until = -1;

    if (v.renzokumode == 1 && v.configevent == ConfigEvent::full_screen) return;
    if (v.renzokumode == 1 && v.configevent == ConfigEvent::none) seq_reposition(v);
    v.configevent = ConfigEvent::resized;
    if (v.count1 < 0) v.count1 = 0;
    frame_once_not_nested(v);
}

void full_screen(Viewer& v) { switch_full_screen(v); }

void full_screen2(Viewer& v) { switch_full_screen(v); }

void settle_window_size(Viewer& v) {
    const double give_up = v.clock.now() + resize_settle_max_seconds;
    for (;;) {
        const double now = v.clock.now();
        const bool changing =
            v.resize.last_at >= 0 && now - v.resize.last_at < resize_quiet_seconds;
        const bool awaited = now < v.resize.awaited_until;
        if ((!changing && !awaited) || now >= give_up) return;
        frame_after_one_period(v);
    }
}
