#include "core/sizing.h"

#include <gtest/gtest.h>
#include <QColor>
#include <QImage>

#include "viewer_fixture.h"

namespace {

constexpr int cw = 1073, ch = 810;  // picture canvas on a 1920 x 1080 screen

imaging::Picture solid(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    return imaging::Picture::from_qimage(image);
}

struct SizeCase {
    int w, h, mode;
    int xsize, ysize;
};

}  // namespace

TEST(SizingNumbers, DisplaySizeOfEveryModeOnTheStartCanvas) {
    constexpr int natural = size_natural, halfway = size_halfway, canvas = size_canvas_width,
                  whole = size_whole;
    const SizeCase cases[] = {
        {800, 600, natural, 800, 600},
        {800, 600, halfway, 936, 702},
        {800, 600, canvas, 1073, 804},
        {800, 600, whole, 1073, 804},
        {600, 2400, natural, 600, 2400},
        {600, 2400, halfway, 836, 3344},
        {600, 2400, canvas, 1073, 4292},
        {600, 2400, whole, 202, 810},
        {3000, 2000, natural, 1073, 715},
        {3000, 2000, halfway, 1073, 715},
        {3000, 2000, canvas, 1073, 715},
        {3000, 2000, whole, 1073, 715},
        {200, 100, natural, 200, 100},
        // A side that computes to 0 pixels is drawn 1 pixel thick.
        {5000, 1, natural, 1073, 1},
        {5000, 1, halfway, 1073, 1},
        {5000, 1, canvas, 1073, 1},
        {5000, 1, whole, 1073, 1},
        // No columns: the height ratio cannot be computed.
        {0, 100, canvas, 1073, 1},
    };
    for (const SizeCase& c : cases) {
        const PictureSizes s = picture_sizes(c.w, c.h, cw, ch, c.mode);
        EXPECT_EQ(s.xsize, c.xsize) << c.w << "x" << c.h << " mode " << c.mode;
        EXPECT_EQ(s.ysize, c.ysize) << c.w << "x" << c.h << " mode " << c.mode;
    }
}

TEST(SizingNumbers, FittedSizeAndItsCentringOffset) {
    struct Case {
        int w, h;
        int width, height, offset;
        double width_ratio;
    };
    const Case cases[] = {
        {800, 600, 1073, 804, 0, 1},
        {600, 2400, 202, 810, 435, 1},
        {3000, 2000, 1073, 715, 0, 3000.0 / 1073},
        {1073, 850, 1022, 810, 25, 1},
        {200, 100, 1073, 536, 0, 1},
        {810 * 3, 810, 1073, 357, 0, 810.0 * 3 / 1073},
        {5000, 1, 1073, 1, 0, 5000.0 / 1073},
        {1, 5000, 1, 810, 536, 1},
    };
    for (const Case& c : cases) {
        const PictureSizes s = picture_sizes(c.w, c.h, cw, ch, size_canvas_width);
        EXPECT_EQ(s.fitted_width, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(s.fitted_height, c.height) << c.w << "x" << c.h;
        EXPECT_EQ(s.fitted_left, c.offset) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(s.width_ratio, c.width_ratio) << c.w << "x" << c.h;
    }
}

class SizingViewer : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        imaging::init_image_library();
        v->canvas_width = cw;
        v->canvas_height = ch;
    }
};

// Each mode through its two steps: the fitted step sizes the fitted picture (img3) and, in
// size_whole, the display size already; the display step then sizes the picture in the other
// modes, the height of the last picture (77) left until then.
TEST_F(SizingViewer, EachModeThroughTheFittedAndTheDisplayStep) {
    struct Case {
        const char* what;
        QSize picture;
        int mode;
        QSize fitted;  // img3
        int fitted_left;
        double warusize;
        QSize after_fitted_step;  // xsize, ysize
        QSize after_display_step;
    };
    const Case cases[] = {
        {"tall, canvas width",
         {600, 2400},
         size_canvas_width,
         {202, 810},
         435,
         1,
         {1073, 77},
         {1073, 4292}},
        {"tall, whole", {600, 2400}, size_whole, {202, 810}, 435, 1, {202, 810}, {202, 810}},
        {"tall, halfway", {600, 2400}, size_halfway, {202, 810}, 435, 1, {600, 77}, {836, 3344}},
        {"wide, natural",
         {3000, 2000},
         size_natural,
         {1073, 715},
         0,
         3000.0 / 1073,
         {1073, 77},
         {1073, 715}},
        {"hairline, canvas width",
         {5000, 1},
         size_canvas_width,
         {1073, 1},
         0,
         5000.0 / 1073,
         {1073, 77},
         {1073, 1}},
    };
    const QColor colour(200, 30, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        v->gazou[1] = solid(c.picture.width(), c.picture.height(), colour);
        v->mode = c.mode;
        v->ysize = 77;  // from the last picture
        ASSERT_TRUE(compute_fitted(*v));
        EXPECT_EQ(QSize(v->img3.width(), v->img3.height()), c.fitted);
        EXPECT_EQ(v->canvas_width3, c.fitted_left);
        EXPECT_DOUBLE_EQ(v->warusize, c.warusize);
        EXPECT_EQ(v->img3.red(v->img3.width() / 2, v->img3.height() / 2), colour.red());
        EXPECT_EQ(v->img3.green(v->img3.width() / 2, v->img3.height() / 2), colour.green());
        EXPECT_EQ(QSize(v->xsize, v->ysize), c.after_fitted_step);

        compute_display_size(*v);
        EXPECT_EQ(QSize(v->xsize, v->ysize), c.after_display_step);
        const std::optional<imaging::Picture> shown = v->gazou[1].resized(v->xsize, v->ysize);
        ASSERT_TRUE(shown);
        EXPECT_EQ(QSize(shown->width(), shown->height()), c.after_display_step);
    }
}

// A resize fails for real when the pixels it needs are gone: a picture opened for a few sizes
// whose file has been removed since can be resized only to those sizes.
TEST_F(SizingViewer, AFailedFittedResizeIsRetriedOnePixelSmallerThenReported) {
    struct Case {
        std::vector<QSize> prepared;
        QSize img3;  // empty: compute_fitted fails
    };
    const Case cases[] = {
        {{{1073, 804}}, {1073, 804}},  // the fitted size itself
        {{{1072, 803}}, {1072, 803}},  // only the retry's size
        {{{500, 400}}, {}},            // neither
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.img3.width());
        ASSERT_TRUE(solid(800, 600, QColor(200, 30, 40)).save(path("p.png")));
        v->gazou[1] = imaging::Picture::open_for_sizes(path("p.png"), [&c](int, int) {
                          return c.prepared;
                      }).value();
        ASSERT_TRUE(QFile::remove(path("p.png")));
        v->img3 = solid(7, 7, Qt::blue);
        v->canvas_width3 = -1;
        v->mode = size_canvas_width;
        EXPECT_EQ(compute_fitted(*v), !c.img3.isEmpty());
        if (c.img3.isEmpty()) {
            EXPECT_EQ(v->img3.width(), 7);  // as it was
            EXPECT_EQ(v->canvas_width3, -1);
            continue;
        }
        ASSERT_EQ(v->img3.width(), c.img3.width());
        ASSERT_EQ(v->img3.height(), c.img3.height());
        EXPECT_EQ(v->canvas_width3, (cw - c.img3.width()) / 2);
        EXPECT_EQ(v->img3.red(c.img3.width() / 2, c.img3.height() / 2),
                  200);  // the picture, not black
    }
}
