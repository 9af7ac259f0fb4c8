// A whole-pixel move of an opaque picture moves the pixels the window holds along and paints
// only what the move uncovers and what stays put over the picture: the window then shows what
// painting everything afresh shows.
#include <gtest/gtest.h>
#include <QApplication>
#include <QBackingStore>
#include <QFrame>
#include <QLabel>
#include <QPaintEvent>
#include <QRandomGenerator>

#include <memory>

#include "platform/canvas.h"

using platform::Canvas;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 100;
constexpr int kBorder = 10;  // the canvas lies inside a host widget, as the viewer's do
constexpr int kFrameWidth = 3;

// Every pixel its own noise, so a row or column taken from the wrong place shows.
platform::Drawable noise(QSize size, QImage::Format format, quint32 seed) {
    auto image = std::make_shared<QImage>(size, format);
    QRandomGenerator random(seed);
    const quint32 alpha = format == QImage::Format_ARGB32 ? 0x80000000u : 0xff000000u;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image->setPixel(x, y, (random.generate() & 0x00ffffffu) | alpha);
    return image;
}

// Adds up the area of every paint event of the object it watches.
class PaintedArea : public QObject {
public:
    long area = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            for (const QRect& part : static_cast<QPaintEvent*>(event)->region())
                area += static_cast<long>(part.width()) * part.height();
        return false;
    }
};

// A canvas in a shown window with a picture, and over the picture what the viewer puts there:
// an overview with its frame, a translucent image, an opaque child widget and a label that lets
// the picture show through.
class Scene {
public:
    Scene(QSize picture_size, QPointF at) {
        host_.resize(kWidth + 2 * kBorder, kHeight + 2 * kBorder);
        canvas = new Canvas(&host_, kWidth, kHeight, Qt::black);
        canvas->setGeometry(kBorder, kBorder, kWidth, kHeight);
        picture =
            canvas->create_image(at.x(), at.y(), noise(picture_size, QImage::Format_RGB32, 1), {});
        draw_overview(2);
        canvas->create_image(60, 70, noise({30, 12}, QImage::Format_ARGB32, 3), {});
        auto* opaque = new QFrame;
        opaque->setAutoFillBackground(true);
        opaque->setFixedSize(40, 30);
        canvas->create_window(5, 5, opaque, platform::Anchor::north_west, {});
        canvas->create_window(70, 20, new QLabel(QStringLiteral("see through")),
                              platform::Anchor::north_west, {});
        canvas->installEventFilter(&painted);
        host_.show();
        settle();
    }

    // As the sub-window is drawn again: the old one goes, a new one comes.
    void draw_overview(quint32 seed) {
        canvas->remove(QStringLiteral("overview"));
        canvas->create_image(130, 30, noise({20, 40}, QImage::Format_RGB32, seed), {"overview"});
        canvas->create_rectangle(130, 30, 150, 70, Qt::blue, kFrameWidth, std::nullopt,
                                 {"overview"});
    }

    // The pump's turn: the canvas is painted and the window flushed.
    static void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    // How many pixels of the canvas the window holds otherwise than a fresh painting shows.
    long wrong_pixels() const {
        // A raster window's backing store paints into an image.
        const QPaintDevice* store = host_.backingStore()->paintDevice();
        if (!store || store->devType() != QInternal::Image) return -1;
        const QImage held = static_cast<const QImage*>(store)->copy(
            QRect(canvas->mapTo(&host_, QPoint()), canvas->size()));
        const QImage fresh = canvas->grab().toImage();
        if (held.size() != fresh.size()) return -1;
        long wrong = 0;
        for (int y = 0; y < held.height(); ++y)
            for (int x = 0; x < held.width(); ++x)
                wrong += (held.pixel(x, y) & 0xffffffu) != (fresh.pixel(x, y) & 0xffffffu);
        return wrong;
    }

    Canvas* canvas = nullptr;
    platform::ItemId picture = 0;
    PaintedArea painted;

private:
    QWidget host_;
};

struct Moves {
    const char* name;
    QSize picture;
    QPointF start;
    QPointF step;  // each frame
    int frames;
};

TEST(PlatformCanvasScroll, MovedPictureShowsAsPaintedAfresh) {
    const QSize strip(kWidth, 3 * kHeight);
    const Moves table[] = {
        {"a strip up a pixel a frame", strip, {0, -kHeight}, {0, -1}, 5},
        {"a strip down a pixel a frame", strip, {0, -kHeight}, {0, 1}, 5},
        {"a strip three pixels a frame", strip, {0, -kHeight}, {0, -3}, 4},
        {"a strip by less than a pixel", strip, {0, -kHeight}, {0, -0.4}, 5},
        {"a strip by a wheel step", strip, {0, -kHeight}, {0, -32.4}, 3},
        {"a strip past its end", {kWidth, kHeight + 20}, {0, -10}, {0, -7}, 6},
        {"a small picture on the slant", {50, 40}, {-20, 70}, {3, -2}, 8},
    };
    for (const Moves& moves : table) {
        SCOPED_TRACE(moves.name);
        Scene scene(moves.picture, moves.start);
        ASSERT_EQ(scene.wrong_pixels(), 0) << "before any move";
        for (int frame = 1; frame <= moves.frames; ++frame) {
            // The overview drawn again once before a move and once after one, in the same
            // frame: its old place is still to be painted while the picture moves.
            if (frame == 3) scene.draw_overview(frame);
            scene.canvas->move(scene.picture, moves.step.x(), moves.step.y());
            if (frame == 2) scene.draw_overview(frame);
            Scene::settle();
            EXPECT_EQ(scene.wrong_pixels(), 0) << "frame " << frame;
        }
    }
}

TEST(PlatformCanvasScroll, StripMovedAPixelPaintsAFewRowsNotTheView) {
    Scene scene(QSize(kWidth, 3 * kHeight), QPointF(0, -kHeight));
    constexpr int frames = 10;
    scene.painted.area = 0;
    for (int frame = 0; frame < frames; ++frame) {
        scene.canvas->move(scene.picture, 0, -1);
        Scene::settle();
    }
    // Each frame: a row of each part that moves, the rim of the overview's frame, and what lies
    // under the translucent image and the label; a painting afresh is the whole view.
    EXPECT_LT(scene.painted.area / frames, kWidth * kHeight / 4);
    EXPECT_EQ(scene.wrong_pixels(), 0);
}

}  // namespace
