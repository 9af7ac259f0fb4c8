#include "overlays/film_reel.h"

#include <QWidget>

#include "core/constants.h"
#include "core/screen_pixels.h"
#include "core/strip_position.h"
#include "core/view_restart.h"
#include "core/viewer.h"
#include "core/window_layout.h"

namespace {

constexpr double square_from = 0.25, square_to = 0.75;  // of the strip width
const QColor square_fill{"white"};

platform::ItemId add_square(platform::Canvas* c, const std::vector<double>& box) {
    // The toolkit's default outline: one pixel of black.
    return c->create_rectangle(box[0], box[1], box[2], box[3], QColor("black"), 1, square_fill, {});
}

void discard(Viewer& v, platform::Canvas*& c) {
    if (!c) return;
    // The very first outer canvas keeps reporting the window's size changes: it stays, empty.
    if (c == v.startup_canvas_zero) {
        c = nullptr;
        return;
    }
    c->hide();
    c->deleteLater();
    c = nullptr;
}

}  // namespace

void display_reel(Viewer& v) {
    v.reel_list_l.clear();
    v.reel_list_r.clear();
    if (!v.startup_canvas_zero) v.startup_canvas_zero = v.canvas_zero;
    // Cleared before its canvas goes, so that a crop drag on it ends rather than waiting for a
    // release that the discarded canvas will never see.
    if (v.canvas) v.canvas->remove(QString::fromUtf8(subwindow_tag));
    discard(v, v.canvas_left);
    discard(v, v.canvas_right);
    discard(v, v.canvas);
    discard(v, v.canvas_zero);
    // Items of the old picture canvas went with it.
    v.can1 = 0;
    v.label4 = 0;
    v.area = 0;
    v.frame = nullptr;

    lay_out_canvases(v, v.film_reel_mode == 1);
    if (v.film_reel_mode == 1) {
        const double x0 = static_cast<int>(v.reel_width * square_from);
        const double x1 = static_cast<int>(v.reel_width * square_to);
        double y0 = static_cast<int>(v.reel_width * square_from) + v.canvas_height_top;
        double y1 = static_cast<int>(v.reel_width * square_to) + v.canvas_height_top;
        while (y1 <= v.canvas_height_bot) {
            v.reel_list_l.push_back(add_square(v.canvas_left, {x0, y0, x1, y1}));
            v.reel_list_r.push_back(add_square(v.canvas_right, {x0, y0, x1, y1}));
            y0 += v.reel_width;
            y1 += v.reel_width;
        }
    }
}

void film_reel_on(Viewer& v) {
    v.area_count1 = 0;  // the picture canvas changes width: the crop's rectangle no longer fits
    v.film_reel_mode = 1 - v.film_reel_mode;
    v.ops.dispbuttons();
    restart_view_at_picture_in_view(v);
    v.fromreel = 1;
}

void reel_step(Viewer& v) {
    if (v.reel_list_l.empty() || !v.canvas_left || !v.canvas_right) return;
    // The squares are logical, and keep pace with the picture's move in screen pixels.
    const double step = screen_step(v.incr, v.screen_ratio) / v.screen_ratio;
    for (std::size_t i = 0; i < v.reel_list_l.size(); ++i) {
        v.canvas_left->move(v.reel_list_l[i], 0, step);
        v.canvas_right->move(v.reel_list_r[i], 0, step);
    }
    if (v.incr <= 0) {
        while (v.canvas_left->coords(v.reel_list_l.front())[3] <= v.canvas_height_top) {
            std::vector<double> box = v.canvas_left->coords(v.reel_list_l.back());
            box[1] += v.reel_width;
            box[3] += v.reel_width;
            v.reel_list_l.push_back(add_square(v.canvas_left, box));
            v.reel_list_r.push_back(add_square(v.canvas_right, box));
            v.canvas_left->remove(v.reel_list_l.front());
            v.canvas_right->remove(v.reel_list_r.front());
            v.reel_list_l.erase(v.reel_list_l.begin());
            v.reel_list_r.erase(v.reel_list_r.begin());
        }
    } else {
        while (v.canvas_left->coords(v.reel_list_l.back())[1] >= v.canvas_height_bot) {
            std::vector<double> box = v.canvas_left->coords(v.reel_list_l.front());
            box[1] -= v.reel_width;
            box[3] -= v.reel_width;
            v.reel_list_l.insert(v.reel_list_l.begin(), add_square(v.canvas_left, box));
            v.reel_list_r.insert(v.reel_list_r.begin(), add_square(v.canvas_right, box));
            v.canvas_left->remove(v.reel_list_l.back());
            v.canvas_right->remove(v.reel_list_r.back());
            v.reel_list_l.pop_back();
            v.reel_list_r.pop_back();
        }
    }
}
