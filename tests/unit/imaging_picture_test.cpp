// Pixel operations of imaging::Picture: black canvas, cut, paste, quarter turns, resize and
// the QImage conversions.
#include "imaging/picture.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <array>
#include <cstdlib>
#include <tuple>

namespace {

using imaging::Picture;
using Rgb = std::array<int, 3>;

// A distinct colour for every position, so that any misplaced pixel shows.
Rgb pattern_colour(int x, int y) { return {10 + x * 40, 20 + y * 50, 200 - x * 10 - y * 30}; }

// Goes through Picture::from_qimage, so every test built on this pattern also relies on that
// conversion. The pattern fits 8-bit channels only for x up to 6 and y up to 4: at (6, 4) it is
// 250, 220, 80 - 60 - ... = 20 for blue, while x = 7 would need a red of 290, which qRgb cuts to
// its low 8 bits, so the pixel would no longer equal pattern_colour. Keep pictures made here
// within 7 x 5.
Picture pattern_picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = pattern_colour(x, y);
            image.setPixel(x, y, qRgb(c[0], c[1], c[2]));
        }
    }
    return Picture::from_qimage(image);
}

Picture solid_picture(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return Picture::from_qimage(image);
}

// Gathers the three channels into one value, so that a single EXPECT_EQ compares a whole pixel and
// a failure prints all of it.
Rgb at(const Picture& picture, int x, int y) {
    return {picture.red(x, y), picture.green(x, y), picture.blue(x, y)};
}

constexpr Rgb black_rgb{0, 0, 0};

TEST(ImagingPicture, DefaultIsEmptyAndBlackIsAtLeastOnePixel) {
    EXPECT_TRUE(Picture().empty());
    EXPECT_EQ(Picture().width(), 0);
    // An empty picture converts successfully: the optional holds a value, and that value is a null
    // QImage. A failed conversion would make value() throw here.
    EXPECT_TRUE(Picture().to_qimage().value().isNull());

    const Picture black = Picture::black(4, 3);
    ASSERT_EQ(black.width(), 4);
    ASSERT_EQ(black.height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(at(black, x, y), black_rgb);

    // Zero and negative sides are both raised to 1, each side on its own.
    const Picture clamped = Picture::black(0, -5);
    EXPECT_EQ(clamped.width(), 1);
    EXPECT_EQ(clamped.height(), 1);
}

TEST(ImagingPicture, QuarterTurnsMovePixelsExactly) {
    const Picture source = pattern_picture(3, 2);
    // Where source pixel (x, y) lands, for a 3 x 2 source.
    struct Case {
        int turns;
        int width, height;
        int (*to_x)(int x, int y);
        int (*to_y)(int x, int y);
    };
    // Positive turns are clockwise. With one turn the source's top right pixel (2, 0) lands at (1
    // - 0, 2) = (1, 2), the bottom right of the 2 x 3 result. The last two rows hold the count to
    // be taken modulo 4, negatives included: -1 expects what 3 does, and 5 what 1 does.
    const Case cases[] = {
        {0, 3, 2, [](int x, int) { return x; }, [](int, int y) { return y; }},
        {1, 2, 3, [](int, int y) { return 1 - y; }, [](int x, int) { return x; }},
        {2, 3, 2, [](int x, int) { return 2 - x; }, [](int, int y) { return 1 - y; }},
        {3, 2, 3, [](int, int y) { return y; }, [](int x, int) { return 2 - x; }},
        {-1, 2, 3, [](int, int y) { return y; }, [](int x, int) { return 2 - x; }},
        {5, 2, 3, [](int, int y) { return 1 - y; }, [](int x, int) { return x; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turns);
        const Picture turned = source.turned(c.turns).value();
        ASSERT_EQ(turned.width(), c.width);
        ASSERT_EQ(turned.height(), c.height);
        // The loops run over the source, not the result. Each mapping is one to one, so the six
        // source pixels still reach all six pixels of the turned picture.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(at(turned, c.to_x(x, y), c.to_y(x, y)), pattern_colour(x, y));
    }
    // Four turns give the picture back.
    const Picture round = source.turned(1)->turned(1)->turned(1)->turned(1).value();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(at(round, x, y), pattern_colour(x, y));
}

TEST(ImagingPicture, CutKeepsTheBoxSizeAndFillsOutsideWithBlack) {
    const Picture source = pattern_picture(4, 3);
    struct Case {
        int left, top, right, bottom;
        int width, height;
    };
    // Right and bottom are exclusive, so 1..3 is two pixels wide. A box without area keeps its
    // left and top: the reversed {3, 2, 1, 0} gives the single source pixel (3, 2), which lies
    // inside the picture and so is expected in its own colour, not black.
    const Case cases[] = {
        {1, 1, 3, 3, 2, 2},      // inside
        {-2, -1, 2, 2, 4, 3},    // over the top-left corner
        {3, 2, 6, 5, 3, 3},      // over the bottom-right corner
        {-1, -1, 5, 4, 6, 5},    // around the whole picture
        {10, 10, 12, 11, 2, 1},  // wholly outside
        {2, 1, 2, 1, 1, 1},      // empty box widened to one pixel
        {3, 2, 1, 0, 1, 1},      // reversed box widened to one pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.left << "," << c.top << "," << c.right << "," << c.bottom);
        const Picture cut = source.cut(c.left, c.top, c.right, c.bottom).value();
        ASSERT_EQ(cut.width(), c.width);
        ASSERT_EQ(cut.height(), c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const int sx = c.left + x;
                const int sy = c.top + y;
                // The limits 4 and 3 are the source's size and must change with it. For the box
                // starting at (-2, -1), cut pixel (2, 1) maps to source (0, 0), while cut pixel
                // (1, 1) maps to x = -1 and must be black.
                const bool inside = sx >= 0 && sx < 4 && sy >= 0 && sy < 3;
                EXPECT_EQ(at(cut, x, y), inside ? pattern_colour(sx, sy) : black_rgb)
                    << x << "," << y;
            }
        }
    }
}

TEST(ImagingPicture, PasteIsClippedAtEverySide) {
    const Picture stamp = pattern_picture(3, 3);
    // The edges are hit closely: at (4, -2) just one stamp pixel, (0, 2), shows on the 5 x 4
    // canvas, and at (-3, 0) the 3-wide stamp ends right before column 0. A paste that covers
    // nothing, as there and at (9, 9), still returns true and leaves the canvas black.
    const std::tuple<int, int> positions[] = {{1, 1},  {-2, -1}, {3, 2}, {-1, 3},
                                              {4, -2}, {-3, 0},  {9, 9}};
    for (const auto& [px, py] : positions) {
        SCOPED_TRACE(testing::Message() << px << "," << py);
        Picture canvas = Picture::black(5, 4);
        ASSERT_TRUE(canvas.paste(stamp, px, py));
        ASSERT_EQ(canvas.width(), 5);
        ASSERT_EQ(canvas.height(), 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 5; ++x) {
                const int sx = x - px;
                const int sy = y - py;
                const bool covered = sx >= 0 && sx < 3 && sy >= 0 && sy < 3;
                EXPECT_EQ(at(canvas, x, y), covered ? pattern_colour(sx, sy) : black_rgb)
                    << x << "," << y;
            }
        }
    }
}

TEST(ImagingPicture, PasteChangesOnlyItsOwnCopy) {
    const Picture original = Picture::black(3, 3);
    Picture changed = original;
    ASSERT_TRUE(changed.paste(solid_picture(1, 1, Qt::white), 1, 1));
    EXPECT_EQ(at(changed, 1, 1), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(original, 1, 1), black_rgb);

    // Pasting a picture into itself reads the pixels from before the paste.
    Picture self = pattern_picture(3, 1);
    // Columns 0, 1, 2 become 0, 0, 1, and the old last column is clipped off. Copying in place
    // from left to right would read column 1 after it was overwritten and give 0, 0, 0.
    ASSERT_TRUE(self.paste(self, 1, 0));
    EXPECT_EQ(at(self, 0, 0), pattern_colour(0, 0));
    EXPECT_EQ(at(self, 1, 0), pattern_colour(0, 0));
    EXPECT_EQ(at(self, 2, 0), pattern_colour(1, 0));
}

TEST(ImagingPicture, ResizeGivesExactlyTheAskedSize) {
    const QColor colour(200, 100, 30);
    struct Case {
        int from_width, from_height, to_width, to_height;
    };
    // The cases mix extreme ratios, shrinking on one axis while growing on the other, changes by a
    // single pixel, an unchanged size, and a target of 0 x -4, which must come out as 1 x 1.
    const Case cases[] = {
        {5000, 3, 7, 1},   {3, 2, 1000, 1000}, {1, 1, 1, 1},        {1, 1, 500, 3},
        {7, 7, 1, 1},      {999, 7, 1000, 6},  {100, 100, 99, 101}, {640, 480, 123, 457},
        {1000, 1, 1, 333}, {3, 5000, 2, 7},    {17, 13, 17, 13},    {2, 2, 0, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from_width << "x" << c.from_height << " -> "
                                        << c.to_width << "x" << c.to_height);
        const Picture resized = solid_picture(c.from_width, c.from_height, colour)
                                    .resized(c.to_width, c.to_height)
                                    .value();
        ASSERT_EQ(resized.width(), std::max(1, c.to_width));
        ASSERT_EQ(resized.height(), std::max(1, c.to_height));
        // A plain colour stays that colour everywhere, the edges included.
        for (const auto& [x, y] :
             {std::pair{0, 0}, std::pair{resized.width() - 1, resized.height() - 1},
              std::pair{resized.width() / 2, resized.height() / 2}}) {
            // The tolerance of 2 leaves room for rounding in the resampling. An edge blended with
            // black or left unfilled would miss it by far more.
            const Rgb got = at(resized, x, y);
            EXPECT_NEAR(got[0], 200, 2);
            EXPECT_NEAR(got[1], 100, 2);
            EXPECT_NEAR(got[2], 30, 2);
        }
    }
}

TEST(ImagingPicture, ResizeKeepsWhereThingsAre) {
    // Left half red, right half blue: a shrink keeps red on the left and blue on the right.
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x) image.setPixel(x, y, qRgb(0, 0, 255));
    const Picture small = Picture::from_qimage(image).resized(20, 10).value();
    // The shrink is tenfold, so the colour border falls between columns 9 and 10. Columns 2 and 17
    // each lie seven columns from it, clear of any blending there, and the loose limits allow for
    // slight overshoot of the filter.
    EXPECT_GT(small.red(2, 5), 240);
    EXPECT_LT(small.blue(2, 5), 15);
    EXPECT_GT(small.blue(17, 5), 240);
    EXPECT_LT(small.red(17, 5), 15);

    // Resizing an empty picture succeeds and gives the asked width instead of an empty optional.
    EXPECT_EQ(Picture().resized(3, 2)->width(), 3);
}

TEST(ImagingPicture, ResizeSeesNewPixelsInReusedMemory) {
    // A freed picture's memory is often handed to the next picture of the same size; a result
    // remembered for the old memory must not come back for the new pixels.
    for (const QColor colour :
         {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::green), QColor(Qt::white)}) {
        SCOPED_TRACE(colour.name().toStdString());
        // The source is a temporary destroyed at the end of this statement, and the sizes are the
        // same in each round. Both matter: they are what makes it likely that the next colour gets
        // the same memory.
        const Picture resized = solid_picture(40, 30, colour).resized(10, 7).value();
        EXPECT_NEAR(resized.red(5, 3), colour.red(), 2);
        EXPECT_NEAR(resized.green(5, 3), colour.green(), 2);
        EXPECT_NEAR(resized.blue(5, 3), colour.blue(), 2);
    }
}

TEST(ImagingPicture, QImageConversionsCopyAndFlattenAlpha) {
    const Picture source = pattern_picture(3, 2);
    QImage image = source.to_qimage().value();
    ASSERT_EQ(image.format(), QImage::Format_RGB888);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(2, 1),
              qRgb(pattern_colour(2, 1)[0], pattern_colour(2, 1)[1], pattern_colour(2, 1)[2]));
    // Writing to the returned image must not reach the picture it came from.
    image.setPixel(0, 0, qRgb(1, 2, 3));
    EXPECT_EQ(at(source, 0, 0), pattern_colour(0, 0));

    QImage translucent(2, 1, QImage::Format_ARGB32);
    // Alpha is laid over black: white at alpha 128 becomes 255 * 128 / 255 = 128, and the fully
    // transparent red pixel becomes black, its hidden colour dropped.
    translucent.setPixel(0, 0, qRgba(255, 255, 255, 128));
    translucent.setPixel(1, 0, qRgba(255, 0, 0, 0));
    const Picture flat = Picture::from_qimage(translucent);
    EXPECT_NEAR(flat.red(0, 0), 128, 1);
    EXPECT_NEAR(flat.blue(0, 0), 128, 1);
    EXPECT_EQ(at(flat, 1, 0), black_rgb);

    QImage grey(2, 1, QImage::Format_Grayscale8);
    grey.fill(77);
    EXPECT_EQ(at(Picture::from_qimage(grey), 1, 0), (Rgb{77, 77, 77}));

    // The counterpart of the empty picture's conversion: a null image gives an empty picture, not
    // one of 1 x 1.
    EXPECT_TRUE(Picture::from_qimage(QImage()).empty());
}

}  // namespace
