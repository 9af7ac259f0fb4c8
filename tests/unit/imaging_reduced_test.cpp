// Opening a picture for the sizes a view needs: a reduced decode where the format allows it,
// the stored size kept, damaged files refused all the same; and painting without a copy.
#include "imaging/picture.h"

#include "test_pictures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace {

using imaging::Picture;

// The opener asks for `sizes`, whatever the stored size.
Picture::SizesFor asked_sizes(const std::vector<QSize>& sizes) {
    return [&sizes](int, int) { return sizes; };
}

// How many times the opener asked for the sizes, and with which stored size.
struct SizeCall {
    int calls = 0;
    QSize stored;
    std::vector<QSize> sizes;
};
Picture::SizesFor recorded_sizes(SizeCall& call) {
    return [&call](int w, int h) {
        call.calls += 1;
        call.stored = QSize(w, h);
        return call.sizes;
    };
}

class ReducedOpen : public testing::Test {
protected:
    void SetUp() override {
        imaging::init_image_library();
        ASSERT_TRUE(dir.isValid());
    }
    QString saved(const QString& name, const Picture& picture) const {
        QString file = dir.filePath(name);
        EXPECT_TRUE(picture.save(file));
        return file;
    }
    QTemporaryDir dir;
};

// A reduced decode resized is close to the full decode resized, never the same by chance of a
// wrong size; where no reduced decode applies the pixels are exactly the plain path's.
TEST_F(ReducedOpen, SizesComeFromTheStoredSizeAndMatchThePlainPath) {
    struct Case {
        const char* name;
        std::vector<QSize> sizes;
        int tolerance;  // 0: the same pixels as opening in full and resizing
    };
    const Picture source = gradient(1600, 1000);
    const Case cases[] = {
        {"small.jpg", {{200, 125}, {160, 100}}, 12},  // an eighth: shrink 8
        {"half.jpg", {{800, 500}}, 12},               // exactly half: shrink 2
        {"large.jpg", {{900, 562}}, 0},               // above half: decoded in full
        {"small.webp", {{200, 125}}, 12},             // scale-on-load
        {"small.png", {{200, 125}}, 0},               // no reduced decode for PNG
        {"two.png", {{800, 500}, {300, 187}}, 12},    // the smaller made from the larger
        {"small.tif", {{200, 125}}, 0},               // streamed through its resize
        // The view's three sizes, each made from the largest, which streams from the file: the
        // two smaller are resized twice, which on this smooth picture stays within rounding.
        {"view.png", {{800, 500}, {780, 488}, {266, 166}}, 2},
        // Neither covers the other: both from the full decode.
        {"crossed.png", {{800, 200}, {200, 800}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = saved(c.name, source);
        SizeCall call{0, {}, c.sizes};
        const std::optional<Picture> opened = Picture::open_for_sizes(file, recorded_sizes(call));
        ASSERT_TRUE(opened.has_value());
        EXPECT_EQ(call.calls, 1);
        EXPECT_EQ(call.stored, QSize(1600, 1000));
        EXPECT_EQ(opened->width(), 1600);
        EXPECT_EQ(opened->height(), 1000);
        const std::optional<Picture> plain = Picture::open(file);
        ASSERT_TRUE(plain.has_value());
        for (const QSize& size : c.sizes) {
            const Picture fast = opened->resized(size.width(), size.height()).value();
            const Picture slow = plain->resized(size.width(), size.height()).value();
            EXPECT_LE(max_difference(fast, slow), c.tolerance)
                << size.width() << "x" << size.height();
        }
        // Anything else needs the full pixels: they are the file's, exactly.
        EXPECT_EQ(max_difference(opened->cut(0, 0, 1600, 1000).value(), *plain), 0);
        EXPECT_EQ(
            max_difference(opened->resized(300, 300).value(), plain->resized(300, 300).value()), 0);
    }
}

// A deep picture with alpha streams through the same conversion as a full decode: alpha laid
// over black, 16 bits taken down to 8.
TEST_F(ReducedOpen, DeepPictureWithAlphaStreamsToTheSamePixels) {
    QImage deep(1600, 1000, QImage::Format_RGBA64);
    for (int y = 0; y < deep.height(); ++y)
        for (int x = 0; x < deep.width(); ++x)
            deep.setPixelColor(x, y, QColor::fromRgba64(x * 40, y * 65, 30000, (x + y) * 25));
    const QString file = dir.filePath("deep.png");
    ASSERT_TRUE(deep.save(file, "PNG"));
    const std::vector<QSize> sizes{{400, 250}, {100, 62}};
    const std::optional<Picture> opened = Picture::open_for_sizes(file, asked_sizes(sizes));
    ASSERT_TRUE(opened.has_value());
    const Picture plain = Picture::open(file).value();
    EXPECT_EQ(max_difference(opened->resized(400, 250).value(), plain.resized(400, 250).value()),
              0);
    EXPECT_LE(max_difference(opened->resized(100, 62).value(), plain.resized(100, 62).value()), 2);
}

TEST_F(ReducedOpen, DamagedFilesFailEvenWhenOnlyAReducedDecodeIsMade) {
    const std::vector<QSize> small{{100, 62}};
    for (const char* name : {"cut.jpg", "cut.webp", "cut.png", "cut.tif"}) {
        SCOPED_TRACE(name);
        const QString file = saved(name, gradient(1600, 1000));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray bytes = f.readAll();
        ASSERT_TRUE(f.resize(bytes.size() * 2 / 3));
        f.close();
        EXPECT_FALSE(Picture::open_for_sizes(file, asked_sizes(small)).has_value());
    }
}

// Everything that needs the full pixels of a picture, each saying whether it gave a result.
struct FullPixelUse {
    const char* name;
    bool (*use)(const Picture& picture, const QString& folder);
};
const FullPixelUse full_pixel_uses[] = {
    {"resized to another size",
     [](const Picture& p, const QString&) { return p.resized(200, 150).has_value(); }},
    {"resized to its own size",
     [](const Picture& p, const QString&) { return p.resized(400, 300).has_value(); }},
    {"cut", [](const Picture& p, const QString&) { return p.cut(0, 0, 400, 300).has_value(); }},
    {"turned", [](const Picture& p, const QString&) { return p.turned(1).has_value(); }},
    {"pasted",
     [](const Picture& p, const QString&) { return Picture::black(400, 300).paste(p, 0, 0); }},
    {"pasted into",
     [](const Picture& p, const QString&) { return Picture(p).paste(Picture::black(9, 9), 0, 0); }},
    {"to_qimage", [](const Picture& p, const QString&) { return p.to_qimage().has_value(); }},
    {"to_paint_image",
     [](const Picture& p, const QString&) { return p.to_paint_image().has_value(); }},
    {"saved",
     [](const Picture& p, const QString& folder) {
         const QString file = folder + "/saved.png";
         const bool saved = p.save(file);
         EXPECT_EQ(saved, QFile::exists(file)) << "a failed save wrote a file";
         QFile::remove(file);
         return saved;
     }},
};

TEST_F(ReducedOpen, OnlyThePreparedSizesStayInMemory) {
    // The full pixels of a picture opened for sizes are read from the file again when they are
    // needed; the prepared sizes are taken without that.
    for (const char* name : {"kept.png", "kept.jpg"}) {
        SCOPED_TRACE(name);
        const QString file = saved(name, gradient(400, 300));
        const std::vector<QSize> sizes{{300, 225}};  // above half: no reduced decode
        const std::optional<Picture> opened = Picture::open_for_sizes(file, asked_sizes(sizes));
        ASSERT_TRUE(opened.has_value());
        const Picture plain = *Picture::open(file);
        EXPECT_EQ(
            max_difference(opened->resized(300, 225).value(), plain.resized(300, 225).value()), 0);
        EXPECT_FALSE(opened->has_pixels());
        for (const FullPixelUse& u : full_pixel_uses) {
            SCOPED_TRACE(u.name);
            EXPECT_TRUE(
                u.use(Picture::open_for_sizes(file, asked_sizes(sizes)).value(), dir.path()));
        }
        EXPECT_EQ(max_difference(opened->cut(0, 0, 400, 300).value(), plain), 0);
        EXPECT_TRUE(opened->has_pixels());
    }
}

TEST_F(ReducedOpen, AFileGoneOrReplacedSinceTheOpenGivesNoOtherPixels) {
    // Replaced by another picture of the same size, whose pixels would pass for the opened
    // one's; or gone. Either way only the prepared sizes are still the opened picture's.
    const std::vector<QSize> sizes{{300, 225}};
    const auto remove = [](const QString& file) { return QFile::remove(file); };
    const auto replace = [](const QString& file) { return gradient(400, 300, 20).save(file); };
    const std::pair<const char*, std::function<bool(const QString&)>> changes[] = {
        {"removed", remove}, {"replaced", replace}};
    for (const char* name : {"p.png", "p.jpg"}) {
        for (const auto& [change_name, change] : changes) {
            SCOPED_TRACE(testing::Message() << name << " " << change_name);
            const QString file = saved(name, gradient(400, 300));
            const Picture kept = Picture::open(file)->resized(300, 225).value();
            std::vector<Picture> opened;
            for (std::size_t i = 0; i < std::size(full_pixel_uses); ++i)
                opened.push_back(Picture::open_for_sizes(file, asked_sizes(sizes)).value());
            ASSERT_TRUE(change(file));
            for (std::size_t i = 0; i < opened.size(); ++i) {
                SCOPED_TRACE(full_pixel_uses[i].name);
                EXPECT_FALSE(full_pixel_uses[i].use(opened[i], dir.path()));
                QString why;
                EXPECT_FALSE(opened[i].resized(200, 150, &why).has_value());
                EXPECT_FALSE(why.isEmpty());
                // Asked again, it fails again rather than taking what is in the file now.
                EXPECT_FALSE(opened[i].cut(0, 0, 400, 300).has_value());
                EXPECT_EQ(max_difference(opened[i].resized(300, 225).value(), kept), 0);
            }
        }
    }
}

TEST_F(ReducedOpen, AFailedSaveLeavesTheFileItWouldReplace) {
    const std::vector<QSize> sizes{{100, 75}};
    const QString file = saved("gone.png", gradient(400, 300));
    const Picture opened = Picture::open_for_sizes(file, asked_sizes(sizes)).value();
    ASSERT_TRUE(QFile::remove(file));
    const QString target = saved("target.png", Picture::black(5, 5));
    QString why;
    EXPECT_FALSE(opened.save(target, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(Picture::open(target)->width(), 5);
}

TEST_F(ReducedOpen, ChangingAPictureForgetsItsPreparedSizes) {
    const QString file = saved("p.png", gradient(400, 300));
    const std::vector<QSize> sizes{{100, 75}};
    std::optional<Picture> opened = Picture::open_for_sizes(file, asked_sizes(sizes));
    ASSERT_TRUE(opened.has_value());
    const Picture before = opened->resized(100, 75).value();
    ASSERT_TRUE(opened->paste(Picture::black(400, 300), 0, 0));
    const Picture after = opened->resized(100, 75).value();
    EXPECT_EQ(after.red(10, 10), 0);
    EXPECT_NE(before.red(90, 10), 0);
}

Picture::PlanFor asked_plan(const Picture::ViewPlan& plan) {
    return [&plan](int, int) { return plan; };
}

// A view that turns and cuts the picture finds it turned and cut at its sizes, close to turning
// and cutting the full pixels (a reduced decode is cut at its own scale); its full pixels, and
// every other turn or box, are exactly those of the full pixels.
TEST_F(ReducedOpen, ViewFindsThePictureTurnedAndCutAtItsSizes) {
    struct Case {
        const char* name;
        Picture::ViewPlan plan;
        int tolerance;
    };
    const Picture source = gradient(1600, 1000);
    const Case cases[] = {
        {"turned.jpg", {1, std::nullopt, {{125, 200}, {50, 80}}, {}}, 12},
        {"turned-cut.jpg", {3, QRect(100, 300, 600, 500), {{50, 80}}, {{120, 100}}}, 12},
        {"cut.webp", {0, QRect(800, 0, 800, 1000), {{160, 100}}, {{80, 100}}}, 12},
        {"half-turned-cut.png", {2, QRect(10, 20, 300, 200), {{160, 100}}, {{150, 100}}}, 0},
        // A quarter turn swaps rows and columns between the view, which resizes before it
        // turns, and the plain path: the library's vector code shrinks rows with coefficients of
        // 6 fraction bits where its columns get 12, which moves a value by at most 1.
        {"turned-cut.bmp", {1, QRect(0, 0, 1000, 800), {{100, 160}}, {{125, 100}}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = saved(c.name, source);
        const std::optional<Picture> opened = Picture::open_for_view(file, asked_plan(c.plan));
        ASSERT_TRUE(opened.has_value());
        EXPECT_EQ(opened->width(), 1600);
        EXPECT_EQ(opened->height(), 1000);
        const Picture plain = *Picture::open(file);
        const Picture plain_turned = plain.turned(c.plan.quarter_turns).value();
        const Picture turned = opened->turned(c.plan.quarter_turns).value();
        ASSERT_EQ(turned.width(), plain_turned.width());
        ASSERT_EQ(turned.height(), plain_turned.height());
        for (const QSize& size : c.plan.turned_sizes)
            EXPECT_LE(max_difference(turned.resized(size.width(), size.height()).value(),
                                     plain_turned.resized(size.width(), size.height()).value()),
                      c.tolerance);
        if (c.plan.box) {
            const QRect& b = *c.plan.box;
            const int right = b.left() + b.width(), bottom = b.top() + b.height();
            const Picture plain_cut = plain_turned.cut(b.left(), b.top(), right, bottom).value();
            const Picture cut = turned.cut(b.left(), b.top(), right, bottom).value();
            ASSERT_EQ(cut.width(), b.width());
            ASSERT_EQ(cut.height(), b.height());
            for (const QSize& size : c.plan.cut_sizes)
                EXPECT_LE(max_difference(cut.resized(size.width(), size.height()).value(),
                                         plain_cut.resized(size.width(), size.height()).value()),
                          c.tolerance);
            EXPECT_EQ(
                max_difference(cut.resized(77, 55).value(), plain_cut.resized(77, 55).value()), 0);
            const Picture recut = cut.turned(0).value().cut(0, 0, b.width(), b.height()).value();
            EXPECT_EQ(max_difference(recut, plain_cut), 0);
            EXPECT_EQ(max_difference(turned.cut(0, 0, 40, 30).value(),
                                     plain_turned.cut(0, 0, 40, 30).value()),
                      0);
        }
        EXPECT_EQ(
            max_difference(turned.resized(33, 44).value(), plain_turned.resized(33, 44).value()),
            0);
        EXPECT_EQ(max_difference(opened->turned(c.plan.quarter_turns + 1).value(),
                                 plain.turned(c.plan.quarter_turns + 1).value()),
                  0);
    }
}

// The view's sizes stay the opened picture's when its file goes; anything that needs the full
// pixels then fails instead of giving another picture's (or black) pixels.
TEST_F(ReducedOpen, ViewSizesAreKeptWithoutTheFile) {
    const QString file = saved("gone.jpg", gradient(1600, 1000));
    const Picture::ViewPlan plan{1, QRect(100, 300, 600, 500), {{50, 80}}, {{120, 100}}};
    const Picture plain_turned = Picture::open(file)->turned(1).value();
    const Picture plain_cut = plain_turned.cut(100, 300, 700, 800).value();
    const std::optional<Picture> opened = Picture::open_for_view(file, asked_plan(plan));
    ASSERT_TRUE(opened.has_value());
    ASSERT_TRUE(QFile::remove(file));
    const Picture turned = opened->turned(1).value();
    EXPECT_LE(max_difference(turned.resized(50, 80).value(), plain_turned.resized(50, 80).value()),
              12);
    const Picture cut = turned.cut(100, 300, 700, 800).value();
    EXPECT_LE(max_difference(cut.resized(120, 100).value(), plain_cut.resized(120, 100).value()),
              12);
    EXPECT_FALSE(turned.resized(33, 44).has_value());
    EXPECT_FALSE(cut.resized(77, 55).has_value());
    EXPECT_FALSE(opened->turned(2).has_value());
}

TEST(PaintImage, SharesThePixelsYetNeverChangesUnderThePainter) {
    Picture picture = gradient(301, 7);  // a row of 903 bytes: no 4-byte alignment
    const QImage painted = picture.to_paint_image().value();
    EXPECT_EQ(painted, picture.to_qimage().value());
    EXPECT_EQ(painted.constBits(), picture.to_paint_image()->constBits());  // no copy made
    const QImage expected = picture.to_qimage().value();
    ASSERT_TRUE(
        picture.paste(Picture::black(301, 7), 0, 0));  // the picture copies before it changes
    EXPECT_EQ(painted, expected);
    picture = Picture();  // the image keeps the pixels alive
    EXPECT_EQ(painted, expected);

    Picture source = gradient(4, 4);
    QImage written = source.to_paint_image().value();
    written.setPixel(0, 0, qRgb(1, 2, 3));  // writes to a copy, never to the picture
    EXPECT_EQ(source.red(0, 0), 0);
    EXPECT_EQ(written.pixel(0, 0), qRgb(1, 2, 3));
}

}  // namespace
