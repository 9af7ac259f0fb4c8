// Pictures as their camera meant them: a file with an EXIF orientation tag opens upright in every
// way of opening it, its sizes are the upright ones, and a saved copy is upright with no tag that
// would turn it again.
#include "imaging/picture.h"

#include <gtest/gtest.h>
#include <vips/vips8>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <iostream>
#include <string>

namespace {

using imaging::Picture;

// Stored 192 x 96: a red square in the top left corner, the rest blue. Where the red corner
// goes and whether the picture stands tall tell every orientation from the others.
constexpr int kStoredWidth = 192;
constexpr int kStoredHeight = 96;
constexpr int kSquare = 48;  // whole blocks for the JPEG encoder

enum class Corner { top_left, top_right, bottom_right, bottom_left, none };

bool red_at(const Picture& p, int x, int y) { return p.red(x, y) > 180 && p.blue(x, y) < 80; }

Corner red_corner(const Picture& p) {
    const int l = p.width() / 12, r = p.width() - 1 - l;
    const int t = p.height() / 12, b = p.height() - 1 - t;
    const bool tl = red_at(p, l, t), tr = red_at(p, r, t), br = red_at(p, r, b),
               bl = red_at(p, l, b);
    if (tl + tr + br + bl != 1) return Corner::none;
    return tl   ? Corner::top_left
           : tr ? Corner::top_right
           : br ? Corner::bottom_right
                : Corner::bottom_left;
}

Corner turned_clockwise(Corner corner) {
    return static_cast<Corner>((static_cast<int>(corner) + 1) % 4);
}

struct Orientation {
    int tag;
    Corner corner;  // of the upright picture
    bool tall;      // width and height exchanged
};
constexpr Orientation kOrientations[] = {
    {3, Corner::bottom_right, false}, {6, Corner::top_right, true},
    {8, Corner::bottom_left, true},   {2, Corner::top_right, false},  // mirrored ones too
    {5, Corner::top_left, true},
};

vips::VImage stored_picture(int tag) {
    const vips::VImage blue = vips::VImage::black(kStoredWidth, kStoredHeight)
                                  .new_from_image({0, 0, 255})
                                  .cast(VIPS_FORMAT_UCHAR);
    const vips::VImage red =
        vips::VImage::black(kSquare, kSquare).new_from_image({255, 0, 0}).cast(VIPS_FORMAT_UCHAR);
    vips::VImage picture = blue.insert(red, 0, 0).copy(
        vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    picture.set(VIPS_META_ORIENTATION, tag);
    return picture;
}

QSize upright_size(const Orientation& o) {
    return o.tall ? QSize(kStoredHeight, kStoredWidth) : QSize(kStoredWidth, kStoredHeight);
}

struct SizesAsked {
    QSize stored;
};
std::vector<QSize> quarter_sizes(int width, int height, SizesAsked& asked) {
    asked.stored = QSize(width, height);
    return {QSize(width / 4, height / 4)};  // small enough for a reduced decode
}
Picture::ViewPlan rotated_once(int width, int height) {
    Picture::ViewPlan plan;
    plan.quarter_turns = 1;
    plan.turned_sizes = {QSize(height / 2, width / 2)};
    return plan;
}

int file_orientation(const QString& file) {
    const vips::VImage image = vips::VImage::new_from_file(QFile::encodeName(file).constData());
    return image.get_typeof(VIPS_META_ORIENTATION) ? image.get_int(VIPS_META_ORIENTATION) : 1;
}

class Orientations : public testing::Test {
protected:
    void SetUp() override {
        imaging::init_image_library();
        ASSERT_TRUE(dir_.isValid());
    }
    // The stored picture with the tag in a file of `ending`; empty when no encoder writes it.
    QString saved(int tag, const char* ending) const {
        QString file = dir_.filePath(QStringLiteral("tag%1.%2").arg(tag).arg(ending));
        try {
            stored_picture(tag).write_to_file(QFile::encodeName(file).constData());
        } catch (const vips::VError& error) {
            vips_error_clear();
            std::cout << "no encoder for " << ending << ": " << error.what() << "\n";
            return {};
        }
        EXPECT_EQ(file_orientation(file), tag) << "the fixture must carry its tag";
        return file;
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// (HEIF keeps its turn in boxes of its own, which the HEIF decoder applies itself; the encoder
// here writes none, so the format has no case.)
TEST_F(Orientations, EveryOpenIsUprightAndRotateTurnsFromThere) {
    for (const char* ending : {"jpg", "tif"}) {
        for (const Orientation& o : kOrientations) {
            SCOPED_TRACE(std::string(ending) + " orientation " + std::to_string(o.tag));
            const QString file = saved(o.tag, ending);
            if (file.isEmpty()) break;
            const QSize upright = upright_size(o);

            const std::optional<Picture> plain = Picture::open(file);
            ASSERT_TRUE(plain);
            EXPECT_EQ(QSize(plain->width(), plain->height()), upright);
            EXPECT_EQ(red_corner(*plain), o.corner);

            SizesAsked asked;
            const std::optional<Picture> sized = Picture::open_for_sizes(
                file, [&asked](int w, int h) { return quarter_sizes(w, h, asked); });
            ASSERT_TRUE(sized);
            EXPECT_EQ(asked.stored, upright);
            EXPECT_EQ(QSize(sized->width(), sized->height()), upright);
            const std::optional<Picture> quarter =
                sized->resized(upright.width() / 4, upright.height() / 4);
            ASSERT_TRUE(quarter);
            EXPECT_EQ(red_corner(*quarter), o.corner);
            // The full pixels, decoded again from the file when they are needed.
            const std::optional<QImage> full = sized->to_qimage();
            ASSERT_TRUE(full);
            EXPECT_EQ(red_corner(Picture::from_qimage(*full)), o.corner);

            const std::optional<Picture> view = Picture::open_for_view(file, rotated_once);
            ASSERT_TRUE(view);
            const std::optional<Picture> turned = view->turned(1);
            ASSERT_TRUE(turned);
            EXPECT_EQ(QSize(turned->width(), turned->height()), upright.transposed());
            const std::optional<Picture> half =
                turned->resized(upright.height() / 2, upright.width() / 2);
            ASSERT_TRUE(half);
            EXPECT_EQ(red_corner(*half), turned_clockwise(o.corner));
        }
    }
}

TEST_F(Orientations, SavedCopyIsUprightWithoutATagThatTurnsItAgain) {
    for (const Orientation& o : kOrientations) {
        SCOPED_TRACE("orientation " + std::to_string(o.tag));
        const std::optional<Picture> opened = Picture::open(saved(o.tag, "jpg"));
        ASSERT_TRUE(opened);
        for (const char* name : {"copy.jpg", "copy.tif"}) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(opened->save(path(name)));
            EXPECT_EQ(file_orientation(path(name)), 1);
            const std::optional<Picture> back = Picture::open(path(name));
            ASSERT_TRUE(back);
            EXPECT_EQ(QSize(back->width(), back->height()), upright_size(o));
            EXPECT_EQ(red_corner(*back), o.corner);
        }
    }
}

}  // namespace
