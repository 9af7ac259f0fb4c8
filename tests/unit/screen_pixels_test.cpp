// Pictures in the screen's own pixels at any device pixel ratio. These tests read the ratio of the
// process's screen: the suite runs them once as they are, and once each with QT_SCALE_FACTOR at
// 2 and at 1.5 (see CMakeLists.txt), where a logical pixel is 2 x 2 and 1.5 x 1.5 screen pixels.
#include "core/screen_pixels.h"

#include <QApplication>
#include <QBackingStore>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <cmath>

#include "core/display_loop.h"
#include "core/sizing.h"
#include "core/startup.h"
#include "core/window_resize.h"
#include "overlays/crop.h"
#include "overlays/subwin.h"
#include "overlays/thumbnail.h"
#include "platform/canvas.h"
#include "viewer_fixture.h"

namespace {

double screen_ratio() { return qApp->devicePixelRatio(); }

void send_mouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A picture whose neighbouring pixels all differ: any scaling or half-pixel placement blurs it.
platform::Drawable checkerboard(QSize size) {
    auto image = std::make_shared<QImage>(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image->setPixel(x, y, (x + y) % 2 ? 0xffffffffu : 0xff000000u);
    return image;
}

// The pixels of `shot` in `area` that are not the checkerboard with its corner at `origin`.
int off_pattern(const QImage& shot, const QRect& area, QPoint origin) {
    int wrong = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const bool white = (x - origin.x() + y - origin.y()) % 2 != 0;
            if (shot.pixel(x, y) != (white ? 0xffffffffu : 0xff000000u)) ++wrong;
        }
    return wrong;
}

}  // namespace

TEST(ScreenPixels, WholePixelRulesAtEachRatio) {
    struct Case {
        double ratio;
        int canvas_1073, canvas_810;  // screen pixels of a 1073 x 810 canvas
        int steps[3];                 // frame moves at speeds 1, 2, 3
    };
    const Case cases[] = {
        {1, 1073, 810, {1, 2, 3}},
        {1.25, 1341, 1012, {1, 3, 4}},  // 1.25 rounds to 1, 2.5 to 3, 3.75 to 4
        {1.5, 1609, 1215, {2, 3, 5}},
        {2, 2146, 1620, {2, 4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(screen_pixels(1073, c.ratio), c.canvas_1073);
        EXPECT_EQ(screen_pixels(810, c.ratio), c.canvas_810);
        for (int speed = 1; speed <= 3; ++speed) {
            EXPECT_EQ(screen_step(-speed, c.ratio), -c.steps[speed - 1]);
            EXPECT_EQ(screen_step(speed, c.ratio), c.steps[speed - 1]);
        }
        EXPECT_EQ(screen_step(0, c.ratio), 0);
        // The layout counts back the logical size it was given from the screen pixels.
        for (int logical = 1; logical < 3000; ++logical)
            ASSERT_EQ(logical_pixels(screen_pixels(logical, c.ratio), c.ratio), logical) << logical;
    }
}

// A canvas in screen pixels puts each pixel of an image on one screen pixel, wherever the image
// lies and after it moves by a whole screen pixel; its window items stay where their logical
// place is.
TEST(ScreenPixels, ACanvasInScreenPixelsPaintsEveryImagePixelOnOneScreenPixel) {
    const double ratio = screen_ratio();
    QWidget host;
    host.resize(60, 40);
    auto* canvas =
        new platform::Canvas(&host, 60, 40, Qt::red, platform::CanvasUnits::screen_pixels);
    canvas->setGeometry(0, 0, 60, 40);
    EXPECT_DOUBLE_EQ(canvas->screen_ratio(), ratio);
    const QRect view = canvas->view_rect();
    EXPECT_EQ(view.size(), QSize(screen_pixels(60, ratio), screen_pixels(40, ratio)));

    const QSize picture(view.width() - 10, view.height() - 8);
    const platform::ItemId item = canvas->create_image(3, 5, checkerboard(picture), {});
    EXPECT_EQ(canvas->bbox(item), QRectF(3, 5, picture.width(), picture.height()));
    for (const QPoint at : {QPoint(3, 5), QPoint(6, 2), QPoint(7, -1)}) {
        canvas->set_coords(item, {double(at.x()), double(at.y())});
        const QImage shot = canvas->grab().toImage();
        ASSERT_EQ(shot.size(), view.size()) << "one grabbed pixel per screen pixel";
        const QRect inside = QRect(at, picture) & QRect(QPoint(0, 0), shot.size());
        EXPECT_EQ(off_pattern(shot, inside, at), 0) << at.x() << ", " << at.y();
    }

    // A window item's widget keeps its logical size, placed by canvas pixels.
    auto* label = new QWidget;
    label->setFixedSize(20, 10);
    const platform::ItemId window =
        canvas->create_window(30, 12, label, platform::Anchor::north_west, {});
    EXPECT_EQ(label->pos(), QPoint(static_cast<int>(std::lround(30 / ratio)),
                                   static_cast<int>(std::lround(12 / ratio))));
    EXPECT_EQ(canvas->bbox(window)->size(), QSizeF(20 * ratio, 10 * ratio));
}

class ScreenPixelsViewer : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        screen.size = {320, 240};  // a 208 x 180 window, all of it picture canvas after a pass
    }
    void start(int width, int height) {
        make_solid_pictures("pics", 2, width, height);
        write("vertical_folder.txt", path("pics").toUtf8());
        startup(*v);
        v->count1 = 0;
    }
    // One display pass, its scroll ended a few frames in.
    void pass() {
        const long end_at = v->pump.pumps() + 3;
        v->pump.before_pump = [this, end_at](long n) {
            if (n >= end_at) v->outofimagescroll = 1;
        };
        display_pass(*v);
        v->pump.before_pump = {};
    }
};

TEST_F(ScreenPixelsViewer, TheWindowIsLogicalAndThePictureCanvasCountsScreenPixels) {
    const double ratio = screen_ratio();
    start(150, 100);
    EXPECT_DOUBLE_EQ(v->screen_ratio, ratio);
    EXPECT_EQ(v->root->size(), QSize(208, 180)) << "65 % of the screen's width, in logical pixels";
    EXPECT_EQ(v->canvas_width_initial, 208);
    // Start-up's canvas lies between the side canvases: 208 x (1 - 2 x 0.08) = 174 logical.
    EXPECT_EQ(v->canvas_width, screen_pixels(174, ratio));
    EXPECT_EQ(v->canvas_height, screen_pixels(180, ratio));
    pass();
    EXPECT_EQ(v->canvas_width, screen_pixels(208, ratio));
    EXPECT_EQ(v->canvas_height, screen_pixels(180, ratio));
    EXPECT_EQ(v->canvas_height2, v->canvas_height / 2);
    EXPECT_EQ(v->canvas->view_rect().size(), QSize(v->canvas_width, v->canvas_height));

    // A resize reports logical sizes; the rebuild lays the window out from them again.
    configure(*v, QSize(301, 203));
    EXPECT_EQ(v->canvas_width_initial, 301);
    EXPECT_EQ(v->canvas_width, screen_pixels(301, ratio));
    EXPECT_EQ(v->canvas_height, screen_pixels(203, ratio));
    v->count1disable = 1;
    pass();
    EXPECT_EQ(v->canvas->sizeHint(), QSize(301, 203))
        << "the picture canvas asks for logical pixels";
    EXPECT_EQ(v->canvas_width, screen_pixels(301, ratio));
    EXPECT_EQ(v->canvas_height, screen_pixels(203, ratio));
}

TEST_F(ScreenPixelsViewer, EachSizeModePreparesThePictureInScreenPixels) {
    const double ratio = screen_ratio();
    start(150, 100);
    pass();
    const int cw = screen_pixels(208, ratio), ch = screen_pixels(180, ratio);
    struct Case {
        int mode;
        QSize size;
    };
    const auto fitted = [&] {
        const double r = std::max(150.0 / cw, 100.0 / ch);
        return QSize(static_cast<int>(150 / r), static_cast<int>(100 / r));
    };
    const int halfway_width = (cw + 150) / 2;  // whole screen pixels, as the sizing takes it
    const Case cases[] = {
        {size_natural, {150, 100}},  // its own size: one picture pixel on one screen pixel
        {size_halfway, {halfway_width, static_cast<int>(100 * (halfway_width / 150.0))}},
        {size_canvas_width, {cw, static_cast<int>(100.0 * cw / 150)}},
        {size_whole, fitted()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        v->mode = c.mode;
        v->renzokuinit = 1;
        v->count1disable = 1;
        pass();
        EXPECT_EQ(QSize(v->xsize, v->ysize), c.size);
        EXPECT_EQ(v->resized_img1.width(), c.size.width());
        EXPECT_EQ(v->resized_img1.height(), c.size.height());
        EXPECT_EQ(v->img3.width(), fitted().width());
        // The strip is the canvas's width, its picture at its own size in it.
        EXPECT_EQ(v->canvas->bbox(v->can1)->width(), std::max(c.size.width(), cw));
    }
}

// The thumbnail is made in screen pixels, and a drag over it with the pointer (logical positions)
// cuts the picture's pixels under the rectangle: from the thumbnail's corner to its middle, the
// picture's top-left quadrant.
TEST_F(ScreenPixelsViewer, TheThumbnailAndADragOverItCutTheExpectedPicturePixels) {
    const double ratio = screen_ratio();
    screen.size = {1920, 1080};  // a thumbnail large enough for a drag over half of it
    make_window(*v);
    const int w = 900, h = 300;
    v->count = 3;
    v->img0 = imaging::Picture::black(w, h);
    v->count1 = 2;
    v->pic_in_img2 = 1;
    make_thumbnail(*v, v->img0);
    const QSize thumbnail = thumbnail_size(w, h, v->canvas_width, v->canvas_height);
    EXPECT_EQ(thumbnail.width(), v->canvas_width / 3) << "a third of the canvas's screen pixels";
    EXPECT_EQ(QSize(v->img4.width(), v->img4.height()), thumbnail);
    create_subwin(*v);
    const QRectF box = *v->canvas->bbox(v->label4);
    const int inset = screen_pixels(thumbnail_inset_px, ratio);
    EXPECT_EQ(box, QRectF(v->canvas_width - inset - thumbnail.width(),
                          v->canvas_height - inset - thumbnail.height(), thumbnail.width(),
                          thumbnail.height()));

    v->in_image_scroll = 1;
    v->incr = -1;
    v->outofimagescroll = 0;
    // Just inside the blue frame, which takes a press on its outline.
    const QPointF from(std::ceil(box.left() / ratio) + 3, std::ceil(box.top() / ratio) + 3);
    const QPointF middle(std::round(box.center().x() / ratio),
                         std::round(box.center().y() / ratio));
    send_mouse(v->canvas, QEvent::MouseButtonPress, from, Qt::LeftButton);
    send_mouse(v->canvas, QEvent::MouseMove, middle, Qt::LeftButton);
    send_mouse(v->canvas, QEvent::MouseButtonRelease, middle, {});
    ASSERT_EQ(v->area_count1, 2) << "the drag is accepted";
    map_crop(*v);
    // A logical pointer lands on every ratio-th screen pixel, each thumbnail pixel w / thumbnail
    // width picture pixels: so far the cut may miss the quadrant's edges.
    const double tolerance = (3 + std::ceil(ratio)) * ratio * w / thumbnail.width() + 1;
    EXPECT_NEAR(v->rx0, 0, tolerance);
    EXPECT_NEAR(v->ry0, 0, tolerance);
    EXPECT_NEAR(v->rx1, w / 2.0, tolerance);
    EXPECT_NEAR(v->ry1, h / 2.0, tolerance);
}

// A steady speed moves the picture the same whole number of screen pixels every frame.
TEST_F(ScreenPixelsViewer, ASteadySpeedMovesTheSameWholeScreenPixelsEveryFrame) {
    const double ratio = screen_ratio();
    start(100, 3000);
    for (const int incr : {-1, -2, -3}) {
        SCOPED_TRACE(incr);
        v->incr = incr;
        v->renzokuinit = 1;
        v->count1disable = 1;
        std::vector<double> tops;
        const long end_at = v->pump.pumps() + 40;
        v->pump.before_pump = [&](long n) {
            if (v->canvas && v->canvas->exists(v->can1))
                tops.push_back(v->canvas->coords(v->can1)[1]);
            if (n >= end_at) v->outofimagescroll = 1;
        };
        display_pass(*v);
        v->pump.before_pump = {};
        ASSERT_GE(tops.size(), 30u);
        // From the second frame: the first pump may come before the first move.
        for (std::size_t i = 2; i < tops.size(); ++i)
            ASSERT_EQ(tops[i] - tops[i - 1], screen_step(incr, ratio)) << "frame " << i;
        EXPECT_EQ(screen_step(incr, ratio), std::lround(incr * ratio));
    }
}

// Moved in a shown window, a picture on a canvas in screen pixels shows what painting it afresh
// shows; at a whole ratio a move by whole logical pixels moves the window's pixels along and
// paints only a few rows.
TEST(ScreenPixels, AMovedPictureShowsAsPaintedAfreshAndAWholeLogicalMoveIsAScroll) {
    const double ratio = screen_ratio();
    constexpr int border = 7, width = 90, height = 60;  // logical
    QWidget host;
    host.resize(width + 2 * border, height + 2 * border);
    auto* canvas =
        new platform::Canvas(&host, width, height, Qt::black, platform::CanvasUnits::screen_pixels);
    canvas->setGeometry(border, border, width, height);
    const QRect view = canvas->view_rect();
    auto strip =
        std::make_shared<QImage>(QSize(view.width(), 3 * view.height()), QImage::Format_RGB32);
    for (int y = 0; y < strip->height(); ++y)
        for (int x = 0; x < strip->width(); ++x)
            strip->setPixel(x, y,
                            0xff000000u | static_cast<quint32>((x * 7919 + y * 104729) & 0xffffff));
    const platform::ItemId item = canvas->create_image(0, -view.height(), strip, {});
    host.show();
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    };
    settle();
    long painted = 0;
    struct Watch : QObject {
        long* area;
        explicit Watch(long* a) : area(a) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                    *area += static_cast<long>(r.width()) * r.height();
            return false;
        }
    } watch(&painted);
    canvas->installEventFilter(&watch);
    const auto wrong_pixels = [&] {
        const QPaintDevice* store = host.backingStore()->paintDevice();
        if (!store || store->devType() != QInternal::Image) return -1L;
        const QImage& whole = *static_cast<const QImage*>(store);
        const QImage held =
            whole.copy(QRect(QPoint(border, border) * whole.devicePixelRatio(), view.size()));
        const QImage fresh = canvas->grab().toImage();
        if (held.size() != fresh.size()) return -1L;
        long wrong = 0;
        for (int y = 0; y < held.height(); ++y)
            for (int x = 0; x < held.width(); ++x)
                wrong += (held.pixel(x, y) & 0xffffffu) != (fresh.pixel(x, y) & 0xffffffu);
        return wrong;
    };
    ASSERT_EQ(wrong_pixels(), 0);
    const int whole_step = static_cast<int>(std::ceil(ratio));  // 1, 2, or 2 at 1.5
    for (const int step : {-whole_step, -2 * whole_step, 3, -5}) {
        SCOPED_TRACE(step);
        painted = 0;
        canvas->move(item, 0, step);
        settle();
        // Read before the check below, whose fresh painting is a paint event too.
        const long painted_by_move = painted;
        EXPECT_EQ(wrong_pixels(), 0);
        if (ratio == whole_step && step % whole_step == 0) {
            EXPECT_LT(painted_by_move, width * height / 4)
                << "a scroll paints the uncovered rows only";
        }
    }
}
