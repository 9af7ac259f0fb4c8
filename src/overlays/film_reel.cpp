#include "overlays/film_reel.h"

#include <QWidget>

#include "core/canvas_split.h"
#include "core/viewer.h"

namespace {

constexpr double reel_band_above = 0.3;  // of the canvas height
constexpr double reel_band_below = 1.3;
constexpr double square_from = 0.25, square_to = 0.75;  // of the strip width
const QColor square_fill{"white"};

platform::Canvas* make_canvas(QWidget* parent, int width, int height) {
    auto* c = new platform::Canvas(parent, width, height, QColor("black"));
    c->show();
    return c;
}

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
    discard(v, v.canvas_left);
    discard(v, v.canvas_right);
    discard(v, v.canvas);
    discard(v, v.canvas_zero);
    // Items of the old picture canvas went with it.
    v.can1 = 0;
    v.label4 = 0;
    v.area = 0;
    v.frame = nullptr;

    const int w = v.canvas_width_initial;
    const int h = v.canvas_height;
    v.canvas_zero = make_canvas(v.root, w, h);
    platform::grid_place(v.root, v.canvas_zero, 0, 0);
    v.canvas_zero->raise();

    v.canvas_ratio = static_cast<double>(w) / h;
    v.width_scale = side_strip_share(w, h);
    v.canvas_height_top = 0 - static_cast<int>(h * reel_band_above);
    v.canvas_height_bot = static_cast<int>(h * reel_band_below);
    v.reel_width = static_cast<int>(w * v.width_scale);
    v.canvas_width = picture_canvas_width(w, h, v.film_reel_mode);

    if (v.film_reel_mode == 1) {
        v.canvas_width_side = static_cast<int>(w * v.width_scale);
        v.canvas_left = make_canvas(v.canvas_zero, v.canvas_width_side, h);
        v.canvas = make_canvas(v.canvas_zero, v.canvas_width, h);
        v.canvas_right = make_canvas(v.canvas_zero, v.canvas_width_side, h);
        platform::grid_place(v.canvas_zero, v.canvas_left, 0, 0);
        platform::grid_place(v.canvas_zero, v.canvas, 0, 1, 1, 5);
        platform::grid_place(v.canvas_zero, v.canvas_right, 0, 6);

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
    } else {
        v.canvas = make_canvas(v.canvas_zero, w, h);
        platform::grid_place(v.canvas_zero, v.canvas, 0, 1, 1, 5);
    }
    v.canvas_width2 = v.canvas_width / 2;
    v.canvas_height2 = v.canvas_height / 2;
}

void reel_step(Viewer& v) {
    if (v.reel_list_l.empty() || !v.canvas_left || !v.canvas_right) return;
    for (std::size_t i = 0; i < v.reel_list_l.size(); ++i) {
        v.canvas_left->move(v.reel_list_l[i], 0, v.incr);
        v.canvas_right->move(v.reel_list_r[i], 0, v.incr);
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
