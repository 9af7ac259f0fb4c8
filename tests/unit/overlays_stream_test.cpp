// The overlays in the running stream: the sub-window following the picture under the middle of
// the view, a crop dragged on it cutting the picture of the next strip, and Rotate turning it.
// A 900 x 600 picture canvas under the virtual clock.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <functional>
#include <map>

#include "core/display_loop.h"
#include "core/startup.h"
#include "next_view.h"
#include "overlays/subwin.h"
#include "overlays/thumbnail.h"
#include "panel/controls.h"
#include "test_pictures.h"
#include "viewer_fixture.h"

namespace {

using imaging::Picture;

void send_mouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Pixel (x, y) of an image as red, green, blue.
std::array<int, 3> rgb_at(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return {qRed(p), qGreen(p), qBlue(p)};
}
std::array<int, 3> rgb_at(const Picture& picture, int x, int y) {
    return {picture.red(x, y), picture.green(x, y), picture.blue(x, y)};
}
// The full pixels of a picture that a pass turned or cut: it holds only the sizes of its view
// until something needs them.
Picture full_pixels(const Picture& picture) {
    return picture.cut(0, 0, picture.width(), picture.height()).value();
}

class OverlaysStream : public ViewerFixture {
protected:
    static constexpr int max_passes = 12;

    void SetUp() override {
        ViewerFixture::SetUp();
        screen.size = {320, 240};
    }
    // Saves `image` as picture `index` of the folder (PNG: its pixels stay exact).
    void save(int index, const QImage& image) {
        QDir().mkpath(path("pics"));
        ASSERT_TRUE(image.save(path(QString("pics/%1.png").arg(index))));
    }
    // Starts the viewer on the folder; the first pass makes the 900 x 600 picture canvas.
    void start() {
        write("vertical_folder.txt", path("pics").toUtf8());
        startup(*v);
        v->count1 = 0;
        v->canvas_width_initial = 900;
        v->canvas_height = 600;
    }
    // Streams until `in_view` is taken up, runs `action` `frames` frames into its scroll, and
    // returns the picture that the display loop takes up next, that pass run to its end (0 when
    // `in_view` never came).
    int next_after(int in_view, long frames, const std::function<void()>& action) {
        return next_view_after(*v, at_frame, in_view, frames, action, max_passes);
    }
    void drag_on_canvas(QPoint from, QPoint to) {
        send_mouse(v->canvas, QEvent::MouseButtonPress, from, Qt::LeftButton);
        send_mouse(v->canvas, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        send_mouse(v->canvas, QEvent::MouseMove, to, Qt::LeftButton);
        send_mouse(v->canvas, QEvent::MouseButtonRelease, to, {});
    }
    // The picture whose cached thumbnail the sub-window shows; 0 when none is drawn.
    int subwin_picture() const {
        if (!v->canvas->exists(v->label4)) return 0;
        for (int index = 1; index <= v->count; ++index)
            if (const ThumbnailCacheRow* row = cached_thumbnail(*v, index);
                row && row->drawable == v->canvas->image(v->label4))
                return index;
        return -1;
    }
    const QString tag = QString::fromUtf8(subwindow_tag);
};

QImage solid(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Left half `left`, right half `right`.
QImage halves(int w, int h, QColor left, QColor right) {
    QImage image = solid(w, h, right);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) image.setPixel(x, y, left.rgb());
    return image;
}

TEST_F(OverlaysStream, SubwinFollowsTheMiddleOfTheViewWithinOneFrameAndGoesWhenOff) {
    // 600 x 200 pictures, 900 x 300 in the strip in slots of 600 rows: in the strip of 1 above
    // 2 the middle of the view crosses into 2 after 300 frames.
    save(1, solid(600, 200, Qt::red));
    save(2, solid(600, 200, Qt::blue));
    save(3, solid(600, 200, Qt::yellow));
    start();
    struct Seen {
        int under_middle, shown;
    };
    std::vector<Seen> seen;  // at each pump: where the middle lies now, what the last frame drew
    bool off_checked = false;
    const auto record = [&] {
        const double d = v->crop_height + v->canvas_height / 2.0 - v->img2_border;
        seen.push_back({d > 0 ? 2 : 1, subwin_picture()});
    };
    const int next = next_after(2, 1, [&] {
        ASSERT_EQ(v->pic_in_img2, 2);
        each_frame = record;
        at_frame[v->pump.pumps() + 400] = [&] { v->ops.mouse_wheel(120); };  // 120 rows back
        at_frame[v->pump.pumps() + 500] = [&] {
            each_frame = {};
            v->zentai_mode = 0;  // as the click on the picture switches it off
            at_frame[v->pump.pumps() + 1] = [&] {
                EXPECT_TRUE(v->canvas->find_withtag(tag).empty());
                off_checked = true;
            };
        };
    });
    EXPECT_EQ(next, 3);
    EXPECT_TRUE(off_checked);
    ASSERT_GT(seen.size(), 400u);
    EXPECT_EQ(seen[0].shown, 1);
    // The sub-window shows the picture under the middle of the view as the last frame left it.
    int changes = 0;
    for (std::size_t i = 1; i + 1 < seen.size(); ++i) {
        if (seen[i].under_middle != seen[i - 1].under_middle) changes += 1;
        EXPECT_EQ(seen[i + 1].shown, seen[i].under_middle) << "pump " << i;
    }
    EXPECT_EQ(changes, 3);  // down into 2, back into 1 by the wheel, down into 2 again
}

TEST_F(OverlaysStream, DraggedCropCutsThePictureOfTheNextStripAndStaysOnItsThumbnail) {
    const QImage two = gradient(600, 200, 50).to_qimage().value();
    save(1, solid(600, 200, Qt::red));
    save(2, two);
    save(3, solid(600, 200, Qt::yellow));
    start();
    // Frame 450 of the strip of 1 above 2: 2 lies under the middle, its thumbnail 300 x 100 at
    // (589, 489).
    const int next = next_after(2, 450, [&] {
        ASSERT_EQ(subwin_picture(), 2);
        drag_on_canvas({600, 500}, {700, 560});
    });
    EXPECT_EQ(next, 2);  // the same picture again, now cut
    EXPECT_EQ(v->area_count1, 2);
    EXPECT_EQ((std::array{v->rx0, v->ry0, v->rx1, v->ry1}), (std::array{22, 22, 222, 142}));
    ASSERT_EQ(v->img0.width(), 200);
    ASSERT_EQ(v->img0.height(), 120);
    const QImage expected = two.copy(22, 22, 200, 120);
    const Picture cut = full_pixels(v->img0);
    for (int y = 0; y < 120; y += 7)
        for (int x = 0; x < 200; x += 7)
            ASSERT_EQ(rgb_at(cut, x, y), rgb_at(expected, x, y)) << x << ", " << y;
    // The cut picture at the canvas width in a strip of its own; the thumbnail stays whole.
    EXPECT_EQ(v->xsize, 900);
    EXPECT_EQ(v->ysize, 540);
    EXPECT_EQ(v->pic_in_img2, 1);
    EXPECT_EQ(v->img4.width(), 300);
    EXPECT_EQ(v->img4.height(), 100);
    EXPECT_EQ(subwin_picture(), 2);
    ASSERT_TRUE(v->canvas->exists(v->area));
    EXPECT_EQ(v->canvas->coords(v->area), (std::vector<double>{600, 500, 700, 560}));

    // The stream goes on to 3 and keeps cutting 2 whenever it comes again.
    EXPECT_EQ(next_after(1, 1, [] {}), 2);
    EXPECT_EQ(v->img0.width(), 200);
    EXPECT_EQ(v->img0.height(), 120);
}

TEST_F(OverlaysStream, CropDragWhoseThumbnailGoesEndsAsRejectedAndTheStreamGoesOn) {
    // Frame 250 of the strip of 1 above 2: 1 lies under the middle, 50 rows before the join.
    // The drag holds the view; whatever takes its thumbnail away, its release never comes to
    // it, and the view must not stand until the next press.
    struct Case {
        const char* what;
        std::function<void()> during_drag;
    };
    const Case cases[] = {
        {"the wheel carries the middle across the join", [&] { v->ops.mouse_wheel(-120); }},
        {"the sub-window switched off and on",
         [&] {
             zbutton(*v);
             zbutton(*v);
         }},
        {"the film reel switched on", [&] { v->ops.film_reel_on(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != cases) {  // each case in a viewer of its own
            TearDown();
            SetUp();
            at_frame.clear();
        }
        save(1, solid(600, 200, Qt::red));
        save(2, solid(600, 200, Qt::blue));
        save(3, solid(600, 200, Qt::yellow));
        start();
        std::vector<double> moved;  // crop_height at the pumps after the release
        bool judged = false;
        next_after(2, 250, [&] {
            ASSERT_EQ(v->pic_in_img2, 2);
            ASSERT_EQ(subwin_picture(), 1);
            send_mouse(v->canvas, QEvent::MouseButtonPress, QPointF(600, 500), Qt::LeftButton);
            send_mouse(v->canvas, QEvent::MouseMove, QPointF(700, 560), Qt::LeftButton);
            ASSERT_EQ(v->pressevent, 1);
            ASSERT_EQ(v->incr, 0);
            c.during_drag();
            at_frame[v->pump.pumps() + 5] = [&] {
                send_mouse(v->canvas, QEvent::MouseButtonRelease, QPointF(700, 560), {});
                each_frame = [&] { moved.push_back(v->crop_height); };
                at_frame[v->pump.pumps() + 10] = [&] {
                    judged = true;
                    // A view that stands would never end its scroll: from here on every one ends.
                    each_frame = [this] { v->outofimagescroll = 1; };
                };
            };
        });
        // The switches end the pass; the release comes in the passes after it.
        for (int pass = 0; pass < max_passes && !judged; ++pass) display_pass(*v);
        at_frame.clear();
        each_frame = {};
        ASSERT_TRUE(judged);
        EXPECT_EQ(v->pressevent, 0);
        EXPECT_EQ(v->incr, -1) << "the speed it had";
        EXPECT_EQ(v->area_count1, 0) << "no crop";
        EXPECT_EQ(v->Risaizumode, 0);
        ASSERT_GE(moved.size(), 2u);
        EXPECT_NE(moved.front(), moved.back()) << "the view moves again";
    }
}

TEST_F(OverlaysStream, RotateTurnsThePictureUnderTheMiddleByQuarterTurnsInAStripOfItsOwn) {
    save(1, halves(800, 600, Qt::red, Qt::blue));
    save(2, solid(600, 200, Qt::yellow));
    save(3, solid(600, 200, Qt::green));
    start();
    struct Turn {
        int width, height;
        QColor first, second;  // top and bottom, or left and right
        bool upright_halves;   // halves side by side
    };
    const Turn turns[] = {
        {600, 800, Qt::red, Qt::blue, false},  // a quarter clockwise: left comes on top
        {800, 600, Qt::blue, Qt::red, true},   // half
        {600, 800, Qt::blue, Qt::red, false},  // a quarter counter-clockwise
        {800, 600, Qt::red, Qt::blue, true},   // upright again
    };
    int in_view = 1;
    for (const Turn& t : turns) {
        SCOPED_TRACE(testing::Message() << t.width << " x " << t.height);
        v->area_count1 = 1;  // a crop, dropped by every press
        const int next = next_after(in_view, 20, [&] { v->ops.rotateimage(); });
        ASSERT_EQ(next, 1);
        in_view = 1;
        EXPECT_EQ(v->area_count1, 0);
        EXPECT_EQ(v->rotatecount1, 1);
        ASSERT_EQ(v->img0.width(), t.width);
        ASSERT_EQ(v->img0.height(), t.height);
        const QColor a = t.first, b = t.second;
        const Picture turned = full_pixels(v->img0);
        const auto colour = [&](int x, int y) {
            return QColor(turned.red(x, y), turned.green(x, y), turned.blue(x, y));
        };
        if (t.upright_halves) {
            EXPECT_EQ(colour(10, 300), a);
            EXPECT_EQ(colour(790, 300), b);
        } else {
            EXPECT_EQ(colour(300, 10), a);
            EXPECT_EQ(colour(300, 790), b);
        }
        EXPECT_EQ(v->pic_in_img2, 1);
        // The thumbnail shows the turned picture: 225 x 300 or 300 x 225.
        EXPECT_EQ(v->img4.width(), t.width == 600 ? 225 : 300);
        EXPECT_EQ(v->img4.height(), t.width == 600 ? 300 : 225);
    }
}

TEST_F(OverlaysStream, TurnedAndCutPictureHasThePixelsOfTheFile) {
    const QImage file = gradient(120, 80, 90).to_qimage().value();
    save(1, file);
    save(2, solid(600, 200, Qt::yellow));
    start();
    v->rotatecount1 = 1;
    v->rotatecount = 1;
    v->area_count1 = 1;
    v->rx0 = 10, v->ry0 = 30, v->rx1 = 70, v->ry1 = 100;  // in the turned picture, 80 x 120
    display_pass(*v);
    ASSERT_EQ(v->count1, 1);
    ASSERT_EQ(v->img0.width(), 60);
    ASSERT_EQ(v->img0.height(), 70);
    // A quarter turn clockwise: row y of the turned picture is column y of the file, read
    // from the bottom up.
    const Picture turned_and_cut = full_pixels(v->img0);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(rgb_at(turned_and_cut, x, y), rgb_at(file, y + 30, 79 - (x + 10)))
                << x << ", " << y;
    // The thumbnail is of the turned picture, uncut.
    EXPECT_EQ(v->img4.width(), 200);
    EXPECT_EQ(v->img4.height(), 300);
}

TEST_F(OverlaysStream, PictureAfterAKeptThumbnailGetsItsOwnThumbnail) {
    save(1, solid(600, 200, Qt::red));
    save(2, solid(600, 200, Qt::blue));
    start();
    // What a crop drawn again on its owner leaves when the stop control stands the view
    // while the strip was built travelling up: the next pass keeps the thumbnail.
    v->count1 = 1;
    v->count1disable = 1;
    v->renzokuinit = 1;
    v->area_count1 = 1;
    v->Risaizumode = 1;
    v->Risaizumode2 = 1;
    v->Risaizumode4 = 1;
    v->startX = 600, v->startY = 500, v->curX = 700, v->curY = 560;
    v->previous_incr = 1;
    v->incr = 0;
    v->still_mode = 1;
    at_frame[v->pump.pumps() + 5] = [&] { v->outofimagescroll = 1; };
    display_pass(*v);
    ASSERT_EQ(v->count1, 1);
    at_frame[v->pump.pumps() + 5] = [&] { v->outofimagescroll = 1; };
    display_pass(*v);
    ASSERT_EQ(v->count1, 2);
    const ThumbnailCacheRow* row = cached_thumbnail(*v, 2);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->drawable->size(), QSize(300, 100));
    EXPECT_EQ(row->drawable->pixelColor(150, 50), QColor(Qt::blue));
}

}  // namespace
