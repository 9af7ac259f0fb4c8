// What the canvas paints: background, images at their (moved) places, only visible parts.
#include "platform/canvas.h"

#include <gtest/gtest.h>
#include <QPainter>

using platform::Canvas;

namespace {

// The sampled points and picture sizes in the tests are worked out from this 100 by 50 view, so
// changing either number means working them out again.
constexpr int kWidth = 100;
constexpr int kHeight = 50;

platform::Drawable solid_image(int width, int height, QColor colour) {
    auto image = std::make_shared<QImage>(width, height, QImage::Format_RGB32);
    image->fill(colour);
    return image;
}

// Sizes the canvas explicitly because these tests don't show it, then paints it into a fresh
// image. A new QImage holds undefined pixels, so it is filled with magenta first: a spot the
// canvas leaves unpainted then fails a colour check every time instead of by chance.
QImage rendered(Canvas& canvas) {
    canvas.resize(kWidth, kHeight);
    QImage out(kWidth, kHeight, QImage::Format_RGB32);
    out.fill(Qt::magenta);
    canvas.render(&out);
    return out;
}

QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

TEST(PlatformCanvasPaint, ImagesShowAtTheirPlacesAndMoved) {
    Canvas canvas(nullptr, kWidth, kHeight, Qt::black);
    canvas.create_image(0, 0, solid_image(20, 20, Qt::red), {});
    const auto blue = canvas.create_image(30, 0, solid_image(20, 20, Qt::blue), {});

    // The blue image covers x 30 to 49 and y 0 to 19. So (49, 19) is its last pixel, and (50, 5)
    // is in the first column past it, where the background must show.
    QImage before = rendered(canvas);
    EXPECT_EQ(at(before, 5, 5), QColor(Qt::red));
    EXPECT_EQ(at(before, 35, 5), QColor(Qt::blue));
    EXPECT_EQ(at(before, 49, 19), QColor(Qt::blue));
    EXPECT_EQ(at(before, 50, 5), QColor(Qt::black));
    EXPECT_EQ(at(before, 5, 30), QColor(Qt::black));

    // The move is relative: the left edge goes from 30 to 40 and the top from 0 to 5. Blue now
    // covers x 40 to 59 and y 5 to 24, so (35, 5) is uncovered and (59, 24) is the new last pixel.
    canvas.move(blue, 10, 5);
    QImage after = rendered(canvas);
    EXPECT_EQ(at(after, 35, 5), QColor(Qt::black));
    EXPECT_EQ(at(after, 45, 7), QColor(Qt::blue));
    EXPECT_EQ(at(after, 59, 24), QColor(Qt::blue));
    EXPECT_EQ(at(after, 5, 5), QColor(Qt::red));
}

TEST(PlatformCanvasPaint, TallImageShowsTheRowsInView) {
    // Every row has its own grey, so a wrong source offset shows as a wrong grey.
    constexpr int kRows = 256;
    auto strip = std::make_shared<QImage>(kWidth, kRows, QImage::Format_RGB32);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kWidth; ++x) strip->setPixelColor(x, y, QColor(y, y, y));
    Canvas canvas(nullptr, kWidth, kHeight, Qt::black);
    // With its top at -100, the strip shows its row y + 100 at view row y: row 0 must be grey 100
    // and row 49 grey 149.
    canvas.create_image(0, -100, strip, {});

    QImage out = rendered(canvas);
    EXPECT_EQ(at(out, 10, 0), QColor(100, 100, 100));
    EXPECT_EQ(at(out, 10, 49), QColor(149, 149, 149));
}

TEST(PlatformCanvasPaint, LaterItemsCoverEarlierOnesUntilLowered) {
    Canvas canvas(nullptr, kWidth, kHeight, Qt::black);
    canvas.create_image(0, 0, solid_image(40, 40, Qt::red), {});
    // The width of 0 means no outline, so the green never matters. The point (20, 20) lies in both
    // items, and its colour tells which one is on top.
    const auto rect = canvas.create_rectangle(10, 10, 30, 30, Qt::green, 0, Qt::yellow, {});

    EXPECT_EQ(at(rendered(canvas), 20, 20), QColor(Qt::yellow));
    canvas.lower(rect);
    EXPECT_EQ(at(rendered(canvas), 20, 20), QColor(Qt::red));
}

TEST(PlatformCanvasPaint, RectangleOutlineWithoutFill) {
    Canvas canvas(nullptr, kWidth, kHeight, Qt::black);
    // An outline is centred on the box's edge, so width 2 at x = 10 spans 9 to 11 and covers pixel
    // (10, 25). The middle stays background because there is no fill colour.
    canvas.create_rectangle(10, 10, 40, 40, Qt::green, 2, std::nullopt, {});
    QImage out = rendered(canvas);
    EXPECT_EQ(at(out, 10, 25), QColor(Qt::green));
    EXPECT_EQ(at(out, 25, 25), QColor(Qt::black));
}

}  // namespace

namespace {

TEST(PlatformCanvasPaint, AnAreaOfSeveralRectanglesIsPaintedExactlyThere) {
    // A picture whose every pixel differs, painted through an L-shaped area as a widget
    // covering a corner leaves it: each part shows the picture's own pixels, nothing outside.
    Canvas canvas(nullptr, kWidth, kHeight, Qt::black);
    // The picture has 80 rows and sits at -7, so its rows 7 to 56 fill the whole view and no
    // background colour is expected. Its format differs from the target's, so painting has to
    // convert the pixels.
    auto picture = std::make_shared<QImage>(kWidth, kHeight + 30, QImage::Format_RGB888);
    // Red reaches at most 198 and green at most 237, so neither wraps within this size and each
    // pixel's colour is unique. A larger picture would repeat colours and could hide a wrong
    // offset.
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < kWidth; ++x)
            picture->setPixelColor(x, y, QColor(x * 2, y * 3 % 256, 77));
    canvas.create_image(0, -7, picture, {});
    canvas.resize(kWidth, kHeight);
    const QRegion area = QRegion(0, 0, kWidth, kHeight) - QRegion(0, 0, 40, 20);
    // Guards the test itself: if the area were a single rectangle, the comparison below would pass
    // without trying a split area.
    ASSERT_GT(area.rectCount(), 1);
    QImage out(kWidth, kHeight, QImage::Format_RGB32);
    // Magenta marks pixels that must stay untouched. The picture can't produce it, since its blue
    // is fixed at 77.
    out.fill(Qt::magenta);
    canvas.render(&out, QPoint(), area);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QColor expected =
                area.contains(QPoint(x, y)) ? picture->pixelColor(x, y + 7) : QColor(Qt::magenta);
            // ASSERT stops at the first wrong pixel, where EXPECT could report up to 5000 of them.
            ASSERT_EQ(out.pixelColor(x, y), expected) << x << "," << y;
        }
}

}  // namespace

namespace {

// A rectangle item over a picture shows exactly what stroking and filling it there gives,
// whole and through the thin strips a frame paints around it, and again once it has moved
// (by a fraction of a pixel too): its outline is painted once and copied after that.
TEST(PlatformCanvasPaint, RectanglesShowAsTheirStrokeWholeAndInStrips) {
    struct Case {
        QRectF box;
        int width;
        std::optional<QColor> fill;
        QPointF moved_by;
    };
    // The boxes mix whole and fractional edges, odd and even outline widths, and outline only,
    // outline with fill and fill only. The first case moves by whole pixels, the others by a
    // fraction in at least one direction.
    const Case cases[] = {
        {QRectF(10, 8, 40, 30), 3, std::nullopt, {7, -3}},
        {QRectF(10.5, 8.25, 39.5, 30.75), 3, std::nullopt, {0.5, 0.5}},
        {QRectF(20.3, 5.7, 25.1, 12.6), 1, std::nullopt, {-0.3, 1.4}},
        {QRectF(3, 4, 60, 40), 2, QColor(Qt::yellow), {1.5, 0}},
        {QRectF(30.5, 10.5, 20, 20), 0, QColor(Qt::white), {0.25, 0.75}},
    };
    auto picture = std::make_shared<QImage>(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) picture->setPixelColor(x, y, QColor(x * 2, y * 5, 90));
    // The frame's strips: one row band across, and each edge of the box on its own.
    const QRegion strips = QRegion(0, 20, kWidth, 3) + QRegion(8, 0, 5, kHeight) +
                           QRegion(47, 0, 6, kHeight) + QRegion(0, 36, kWidth, 4);

    for (const Case& c : cases) {
        Canvas canvas(nullptr, kWidth, kHeight, Qt::black);
        canvas.create_image(0, 0, picture, {});
        // QRectF's right and bottom are exactly left + width and top + height, so the first box
        // gives the corners (10, 8) and (50, 38). QRect's would be one less.
        const auto rect = canvas.create_rectangle(c.box.left(), c.box.top(), c.box.right(),
                                                  c.box.bottom(), Qt::blue, c.width, c.fill, {});
        canvas.resize(kWidth, kHeight);
        // The null shift paints the item where it was created. The second round moves the same
        // item on the same canvas, so whatever was kept from the first painting is in play.
        for (const QPointF shift : {QPointF(), c.moved_by}) {
            if (!shift.isNull()) canvas.move(rect, shift.x(), shift.y());
            // The copy is deep, so drawing the expected rectangle leaves the picture clean for the
            // comparison outside the strips.
            QImage expected = picture->copy();
            {
                // The inner scope ends the painter before the image is read.
                QPainter painter(&expected);
                // A QPen of width 0 still draws a one-pixel line, so an item without an outline
                // needs NoPen here.
                if (c.width > 0) {
                    QPen pen(Qt::blue, c.width);
                    // QPen's default join is a bevel, which would cut the corners; the expected
                    // outline has square ones.
                    pen.setJoinStyle(Qt::MiterJoin);
                    painter.setPen(pen);
                } else {
                    painter.setPen(Qt::NoPen);
                }
                painter.setBrush(c.fill ? QBrush(*c.fill) : QBrush(Qt::NoBrush));
                painter.drawRect(c.box.translated(shift));
            }
            QImage whole(kWidth, kHeight, QImage::Format_RGB32);
            canvas.render(&whole);
            // Starts as the bare picture, so a pixel painted outside the strips shows up as a
            // piece of rectangle where none belongs.
            QImage in_strips = picture->copy();
            canvas.render(&in_strips, QPoint(), strips);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    ASSERT_EQ(whole.pixel(x, y), expected.pixel(x, y))
                        << "whole " << x << "," << y << " case " << (&c - cases);
                    const QImage& there = strips.contains(QPoint(x, y)) ? expected : *picture;
                    ASSERT_EQ(in_strips.pixel(x, y), there.pixel(x, y))
                        << "strips " << x << "," << y << " case " << (&c - cases);
                }
        }
    }
}

}  // namespace
