// Opaque pictures are painted through converted bands: the same pixels as painting the
// picture itself, and only bands near the view are held.
#include "platform/canvas.h"
#include "platform/image_bands.h"

#include <gtest/gtest.h>
#include <QPainter>
#include <QRandomGenerator>
#include <cmath>

using platform::Canvas;
using platform::ImageBands;

namespace {

constexpr int kWidth = 90;
constexpr int kHeight = 70;
constexpr int kStripRows = 5 * ImageBands::band_rows + 17;  // the last band is short

// Every pixel its own noise, so a row or column taken from the wrong place shows.
platform::Drawable noise_strip(QImage::Format format) {
    auto image = std::make_shared<QImage>(kWidth - 7, kStripRows, format);
    QRandomGenerator random(7);
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x)
            image->setPixelColor(x, y, QColor::fromRgb(random.generate() | 0xff000000u));
    return image;
}

// What painting the picture itself gives: background, then the picture at whole pixels.
QImage painted_directly(const QImage& picture, QPointF at, const QTransform& transform) {
    QImage out(kWidth * 2, kHeight * 2, QImage::Format_RGB32);
    out.fill(Qt::magenta);
    QPainter painter(&out);
    painter.setTransform(transform);
    const QRect view(0, 0, kWidth, kHeight);
    painter.fillRect(view, Qt::black);
    const QPoint origin(static_cast<int>(std::floor(at.x() + 0.5)),
                        static_cast<int>(std::floor(at.y() + 0.5)));
    const QRect target = QRect(origin, picture.size()) & view;
    painter.drawImage(target, picture, target.translated(-origin));
    return out;
}

QImage painted_by_canvas(Canvas& canvas, const QTransform& transform) {
    canvas.resize(kWidth, kHeight);
    QImage out(kWidth * 2, kHeight * 2, QImage::Format_RGB32);
    out.fill(Qt::magenta);
    QPainter painter(&out);
    painter.setTransform(transform);
    canvas.render(&painter);
    return out;
}

struct Scroll {
    const char* name;
    QTransform transform;
};

TEST(PlatformCanvasBands, ScrolledStripPaintsAsThePictureItself) {
    const Scroll scrolls[] = {{"pixel for pixel", QTransform()},
                              {"moved by whole pixels", QTransform::fromTranslate(3, 5)},
                              {"scaled", QTransform::fromScale(1.5, 1.25)}};
    for (const QImage::Format format : {QImage::Format_RGB888, QImage::Format_RGB32}) {
        const platform::Drawable strip = noise_strip(format);
        for (const Scroll& scroll : scrolls) {
            Canvas canvas(nullptr, kWidth, kHeight, Qt::black);
            const auto item = canvas.create_image(2.4, 10.6, strip, {});
            // Down the whole strip and back, by steps that cut bands anywhere, past both ends.
            for (double top = 10.6; top > -kStripRows; top -= 23) {
                canvas.set_coords(item, {2.4, top});
                ASSERT_EQ(painted_by_canvas(canvas, scroll.transform),
                          painted_directly(*strip, {2.4, top}, scroll.transform))
                    << scroll.name << ", format " << format << ", top " << top;
            }
            for (double top = -kStripRows + 40.4; top < 0; top += 61) {
                canvas.set_coords(item, {2.4, top});
                ASSERT_EQ(painted_by_canvas(canvas, scroll.transform),
                          painted_directly(*strip, {2.4, top}, scroll.transform))
                    << scroll.name << ", back, format " << format << ", top " << top;
            }
        }
    }
}

// Rows made from a whole image, counting how many were asked for.
class CountingSource : public platform::BandSource {
public:
    explicit CountingSource(platform::Drawable image) : image_(std::move(image)) {}
    QSize size() const override { return image_->size(); }
    QImage rows(int top, int bottom) const override {
        EXPECT_TRUE(top >= 0 && top < bottom && bottom <= image_->height()) << top << "," << bottom;
        asked += bottom - top;
        return image_->copy(0, top, image_->width(), bottom - top);
    }
    mutable int asked = 0;

private:
    platform::Drawable image_;
};

// An item whose rows are made as they are painted shows what the whole image would, and asks
// only for rows near the view.
TEST(PlatformCanvasBands, BandedItemPaintsAsThePictureItself) {
    const Scroll scrolls[] = {{"pixel for pixel", QTransform()},
                              {"moved by whole pixels", QTransform::fromTranslate(3, 5)}};
    const platform::Drawable strip = noise_strip(QImage::Format_RGB888);
    for (const Scroll& scroll : scrolls) {
        Canvas canvas(nullptr, kWidth, kHeight, Qt::black);
        const auto source = std::make_shared<CountingSource>(strip);
        const auto item = canvas.create_banded_image(2.4, 10.6, source, {});
        EXPECT_FALSE(canvas.image(item));
        EXPECT_EQ(canvas.bbox(item)->size(), QSizeF(strip->size()));
        ASSERT_EQ(painted_by_canvas(canvas, scroll.transform),
                  painted_directly(*strip, {2.4, 10.6}, scroll.transform))
            << scroll.name;
        // The first view shows rows 0 to 58 of the picture: the first band only.
        EXPECT_EQ(source->asked, ImageBands::band_rows) << scroll.name;
        for (double top = 10.6; top > -kStripRows; top -= 23) {
            canvas.set_coords(item, {2.4, top});
            ASSERT_EQ(painted_by_canvas(canvas, scroll.transform),
                      painted_directly(*strip, {2.4, top}, scroll.transform))
                << scroll.name << ", top " << top;
        }
    }
}

TEST(PlatformCanvasBands, PartlyExposedCanvasPaintsOnlyThatPart) {
    const platform::Drawable strip = noise_strip(QImage::Format_RGB888);
    Canvas canvas(nullptr, kWidth, kHeight, Qt::black);
    canvas.create_image(0, -100, strip, {});
    canvas.resize(kWidth, kHeight);
    const QImage whole = painted_directly(*strip, {0, -100}, QTransform());

    QImage out(kWidth * 2, kHeight * 2, QImage::Format_RGB32);
    out.fill(Qt::magenta);
    const QRect part(10, 20, 30, 15);
    canvas.render(&out, part.topLeft(), QRegion(part));  // the part lands where it shows
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            ASSERT_EQ(out.pixel(x, y),
                      part.contains(x, y) ? whole.pixel(x, y) : QColor(Qt::magenta).rgb())
                << x << "," << y;
}

TEST(PlatformCanvasBands, TranslucentImageStillShowsTheBackground) {
    auto veil = std::make_shared<QImage>(20, 20, QImage::Format_ARGB32);
    veil->fill(QColor(255, 0, 0, 0));
    Canvas canvas(nullptr, kWidth, kHeight, Qt::blue);
    canvas.create_image(0, 0, veil, {});
    EXPECT_EQ(painted_by_canvas(canvas, QTransform()).pixelColor(5, 5), QColor(Qt::blue));
}

TEST(PlatformCanvasBands, HeldBandsStayNearThePaintedRows) {
    const platform::Drawable strip = noise_strip(QImage::Format_RGB888);
    ImageBands bands(*strip);
    QImage out(strip->width(), kHeight, QImage::Format_RGB32);
    QPainter painter(&out);
    constexpr int kKeepRows = 20;
    // Painted rows, plus the kept rows on each side, touch at most this many bands.
    const std::size_t most = (kHeight + 2 * kKeepRows) / ImageBands::band_rows + 2;
    for (int top = 0; top + kHeight <= strip->height(); top += 3) {
        bands.draw(painter, {0, 0}, QRect(0, top, strip->width(), kHeight), kKeepRows);
        ASSERT_LE(bands.held(), most) << "top " << top;
        ASSERT_GE(bands.held(), 1u);
    }
}

// Rows made ahead by prepare_rows(), as a tall picture's are; rows() counts the rows it had to
// make itself, which a paint would wait for.
class PreparedSource : public platform::BandSource {
public:
    explicit PreparedSource(platform::Drawable image)
        : image_(std::move(image)), made_(static_cast<std::size_t>(image_->height())) {}
    QSize size() const override { return image_->size(); }
    void prepare_rows(int top, int bottom) const override {
        EXPECT_TRUE(top >= 0 && top < bottom && bottom <= image_->height()) << top << "," << bottom;
        for (int row = top; row < bottom; ++row) made_[static_cast<std::size_t>(row)] = true;
    }
    bool rows_ready(int top, int bottom) const override {
        for (int row = top; row < bottom; ++row)
            if (!made_[static_cast<std::size_t>(row)]) return false;
        return true;
    }
    QImage rows(int top, int bottom) const override {
        for (int row = top; row < bottom; ++row)
            made_while_painting += made_[static_cast<std::size_t>(row)] ? 0 : 1;
        return image_->copy(0, top, image_->width(), bottom - top);
    }
    mutable int made_while_painting = 0;

private:
    platform::Drawable image_;
    mutable std::vector<bool> made_;
};

// The frame's step before it paints makes every row the paint then takes, for a banded item
// and for the banded part of a composed one, wherever the scroll leaves them; the paint shows
// the same pixels as the picture itself.
TEST(PlatformCanvasBands, RowsPreparedBeforeThePaintAreAllItTakes) {
    const platform::Drawable strip = noise_strip(QImage::Format_RGB888);
    Canvas canvas(nullptr, kWidth, kHeight, Qt::black);
    canvas.resize(kWidth, kHeight);
    const auto whole = std::make_shared<PreparedSource>(strip);
    const auto part = std::make_shared<PreparedSource>(strip);
    const auto banded = canvas.create_banded_image(2.4, 10.6, whole, {});
    // The part's rows 30 on, below a gap of 5 rows of fill.
    const QRect shown(0, 30, strip->width(), strip->height() - 30);
    const auto composed =
        canvas.create_composed_image(0, 0, QSize(strip->width(), strip->height() + 5),
                                     {{nullptr, shown, {0, 5}, part}}, Qt::black, {});
    for (const auto& [item, source] : {std::pair{banded, whole}, std::pair{composed, part}}) {
        for (const auto& other : {banded, composed}) canvas.set_coords(other, {0, 1e6});
        for (double top = 10.6; top > -kStripRows; top -= 23) {
            canvas.set_coords(item, {2.4, top});
            canvas.prepare_painted_rows();
            painted_by_canvas(canvas, QTransform());
            ASSERT_EQ(source->made_while_painting, 0) << "top " << top;
        }
        EXPECT_TRUE(source->rows_ready(shown.top(), strip->height()));
    }
    // What is painted is the picture.
    canvas.set_coords(composed, {0, 1e6});
    canvas.set_coords(banded, {2.4, -100.3});
    canvas.prepare_painted_rows();
    EXPECT_EQ(painted_by_canvas(canvas, QTransform()),
              painted_directly(*strip, {2.4, -100.3}, QTransform()));
}

}  // namespace

namespace {

// A strip that goes on from the one shown (a join: the picture in view is in both) takes that
// picture's converted rows along: painting the same view again converts nothing, and the
// pixels are the picture's. A strip whose rows were taken converts them again when shown.
TEST(PlatformCanvasBands, AStripGoingOnFromTheShownOneConvertsItsPictureOnce) {
    const platform::Drawable upper = noise_strip(QImage::Format_RGB888);
    const platform::Drawable lower = noise_strip(QImage::Format_RGB888);
    const QRect all(QPoint(0, 0), upper->size());
    const QSize strip_size(upper->width(), 2 * upper->height());
    Canvas canvas(nullptr, kWidth, kHeight, Qt::black);
    canvas.resize(kWidth, kHeight);
    // The view shows rows 100 on of `upper`, the lower picture of the first strip.
    const auto first =
        canvas.create_composed_image(0, -100.0 - kStripRows, strip_size,
                                     {{noise_strip(QImage::Format_RGB888), all, {0, 0}, nullptr},
                                      {upper, all, {0, kStripRows}, nullptr}},
                                     Qt::black, {});
    const QImage shown = painted_by_canvas(canvas, QTransform());
    EXPECT_EQ(shown, painted_directly(*upper, {0, -100}, QTransform()));

    const long converted_before = ImageBands::conversions();
    const auto next = canvas.create_composed_image(
        0, -100, strip_size,
        {{upper, all, {0, 0}, nullptr}, {lower, all, {0, kStripRows}, nullptr}}, Qt::black, {});
    canvas.remove(first);
    EXPECT_EQ(painted_by_canvas(canvas, QTransform()), shown);
    EXPECT_EQ(ImageBands::conversions(), converted_before);

    // Its lower picture painted; and its upper one, once another strip has taken those rows.
    canvas.set_coords(next, {0, -10.0 - kStripRows});
    EXPECT_EQ(painted_by_canvas(canvas, QTransform()),
              painted_directly(*lower, {0, -10}, QTransform()));
    canvas.create_composed_image(0, 1e6, strip_size, {{upper, all, {0, 0}, nullptr}}, Qt::black,
                                 {});
    canvas.set_coords(next, {0, -30});
    EXPECT_EQ(painted_by_canvas(canvas, QTransform()),
              painted_directly(*upper, {0, -30}, QTransform()));
}

}  // namespace
