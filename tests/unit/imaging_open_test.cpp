// Opening and saving picture files: formats, alpha, depth, damaged and refused files.
#include "imaging/image_library.h"
#include "imaging/picture.h"

#include "saver_unblocked.h"
#include "test_pictures.h"

#include <gtest/gtest.h>
#include <vips/vips8>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <optional>
#include <vector>

namespace {

using imaging::Picture;
using Rgb = std::array<int, 3>;

// Gives the channels as int in the order red, green, blue, so that a whole pixel compares with one
// EXPECT_EQ and differences can't wrap as they would in bytes.
Rgb at(const Picture& picture, int x, int y) {
    return {picture.red(x, y), picture.green(x, y), picture.blue(x, y)};
}

// Checks each channel on its own and goes on after a failure, so that a swap of two channels shows
// as two messages. A tolerance of 0 asks for equal values.
void expect_near(const Rgb& got, const Rgb& want, int tolerance) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "channel " << i;
}

// Each test gets a new fixture and so an empty folder of its own, removed with its files when the
// fixture goes. Tests can therefore reuse file names such as a.png without seeing each other's
// files.
class ImagingFiles : public testing::Test {
protected:
    void SetUp() override {
        imaging::init_image_library();
        ASSERT_TRUE(dir_.isValid());
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Replaces a file that already has this name. The QFile closes when the function returns, so
    // the bytes are written out before the caller opens the path.
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }
    // Qt encodes the picture here, not Picture::save, so the tests that open these bytes don't
    // depend on the saver they share a class with.
    static QByteArray encoded(const QImage& image, const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, format));
        return bytes;
    }
    // A failed open is recorded with its reason and an empty Picture comes back, since a function
    // that returns a value can't use ASSERT. Callers that go on to read pixels can check the size
    // first to stop there.
    static Picture open_ok(const QString& file) {
        QString why;
        const std::optional<Picture> picture = Picture::open(file, &why);
        EXPECT_TRUE(picture.has_value()) << why.toStdString();
        return picture.value_or(Picture());
    }

private:
    QTemporaryDir dir_;
};

constexpr int block_pixels = 8;  // lossy encoders keep plain 8 x 8 blocks close

// Blocks of colour (x * 60, y * 80, 90) for block (x, y) of 4 x 3: any moved block shows.
Picture gradient_picture() {
    QImage image(4 * block_pixels, 3 * block_pixels, QImage::Format_RGB32);
    // The integer division comes first, so a block has one flat colour: x = 31 gives 31 / 8 = 3
    // and red 180, y = 23 gives 2 and green 160. Both stay below 256 for every block.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x / block_pixels * 60, y / block_pixels * 80, 90));
    return Picture::from_qimage(image);
}

TEST_F(ImagingFiles, SavedPicturesReadBack) {
    const Picture source = gradient_picture();
    struct Case {
        const char* name;
        int tolerance;
    };
    // Tolerance 0 marks the formats that must give back every pixel exactly. The others lose some
    // colour, GIF through its palette. The upper-case suffix shows that the format is chosen
    // whatever the case of the name.
    const Case cases[] = {{"a.png", 0},  {"a.bmp", 0},   {"a.tif", 0},   {"a.TIFF", 0},
                          {"a.jpg", 12}, {"a.jpeg", 12}, {"a.webp", 12}, {"a.gif", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        ASSERT_TRUE(source.save(path(c.name), &why)) << why.toStdString();
        const Picture back = open_ok(path(c.name));
        ASSERT_EQ(back.width(), source.width());
        ASSERT_EQ(back.height(), source.height());
        for (int y = 0; y < source.height(); ++y) {
            for (int x = 0; x < source.width(); ++x) {
                // The centre is at offset 4 of 8, so x is 4, 12, 20 or 28 and y is 4, 12 or 20:
                // twelve pixels, one for each block. Lossy formats are compared only there, away
                // from the edges where neighbouring colours bleed into each other.
                const bool block_centre =
                    x % block_pixels == block_pixels / 2 && y % block_pixels == block_pixels / 2;
                if (c.tolerance == 0 || block_centre)
                    expect_near(at(back, x, y), at(source, x, y), c.tolerance);
            }
        }
    }
}

TEST_F(ImagingFiles, SaveRefusesWhatItCannotWrite) {
    QString why;
    EXPECT_FALSE(gradient_picture().save(path("a.xyz"), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(gradient_picture().save(path("no-such-folder/a.png"), &why));
    EXPECT_FALSE(Picture().save(path("empty.png"), &why));
    // A refused save must not leave an empty or partial file behind.
    EXPECT_FALSE(QFile::exists(path("empty.png")));
}

TEST_F(ImagingFiles, AlphaIsFlattenedOntoBlack) {
    QImage eight(3, 1, QImage::Format_ARGB32);
    // Over black a channel becomes value * alpha / 255: the clear red gives 0, the white at alpha
    // 128 gives 128, and the opaque blue stays as it is. A loader that merely dropped the alpha
    // would show 255 in the first two.
    eight.setPixel(0, 0, qRgba(255, 0, 0, 0));
    eight.setPixel(1, 0, qRgba(255, 255, 255, 128));
    eight.setPixel(2, 0, qRgba(0, 0, 255, 255));
    // The same three pixels at 16 bits a channel must come out as the 8-bit ones do, so both
    // depths share one set of expected values.
    QImage sixteen = eight.convertToFormat(QImage::Format_RGBA64);
    for (const auto& [name, image] :
         {std::pair{"alpha8.png", eight}, std::pair{"alpha16.png", sixteen}}) {
        SCOPED_TRACE(name);
        const Picture picture = open_ok(write(name, encoded(image, "PNG")));
        ASSERT_EQ(picture.width(), 3);
        EXPECT_EQ(at(picture, 0, 0), (Rgb{0, 0, 0}));
        expect_near(at(picture, 1, 0), {128, 128, 128}, 2);
        EXPECT_EQ(at(picture, 2, 0), (Rgb{0, 0, 255}));
    }
}

// A channel of 100 is stored as 100 * 257 = 25700 at 16 bits and must come back as 100; the
// tolerance of 1 leaves room for rounding. The palette picture holds only index 0, so its colour
// proves that the table was looked up.
TEST_F(ImagingFiles, GreyPaletteAndDeepPicturesOpenAsRgb) {
    QImage grey8(2, 1, QImage::Format_Grayscale8);
    grey8.fill(100);
    QImage grey16(2, 1, QImage::Format_Grayscale16);
    grey16.fill(QColor(100, 100, 100));
    QImage deep(2, 1, QImage::Format_RGBX64);
    deep.fill(QColor(100, 150, 200));
    QImage palette(2, 1, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(100, 150, 200), qRgb(1, 2, 3)});
    palette.fill(0);
    struct Case {
        const char* name;
        QImage image;
        Rgb want;
    };
    const Case cases[] = {{"grey8.png", grey8, {100, 100, 100}},
                          {"grey16.png", grey16, {100, 100, 100}},
                          {"deep.png", deep, {100, 150, 200}},
                          {"palette.png", palette, {100, 150, 200}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture picture = open_ok(write(c.name, encoded(c.image, "PNG")));
        ASSERT_EQ(picture.width(), 2);
        expect_near(at(picture, 1, 0), c.want, 1);
    }
}

TEST_F(ImagingFiles, LibraryOnlyFormatsOpen) {
    // Formats that only libvips writes here; the encoder may be missing from a build. The
    // viewer never saves JPEG XL: its saver is unblocked for this test only.
    const SaverUnblocked jxl_saver("VipsForeignSaveJxl", "VipsForeignSaveJxlFile");
    // The black image only lends its size; the three constants make the bands, so the result is a
    // plain red RGB picture of 5 x 4.
    const vips::VImage red =
        vips::VImage::black(5, 4).new_from_image({255, 0, 0}).cast(VIPS_FORMAT_UCHAR);
    for (const char* name : {"a.jxl", "a.avif", "a.heic"}) {
        SCOPED_TRACE(name);
        const QString file = path(name);
        try {
            red.write_to_file(QFile::encodeName(file).constData());
        } catch (const vips::VError& error) {
            // libvips gathers its error texts in one buffer for the process, so the text of this
            // failure would otherwise turn up in a later one. The exception has its own copy,
            // which is why it can still be printed.
            vips_error_clear();
            std::cout << "no encoder for " << name << ": " << error.what() << "\n";
            continue;
        }
        const Picture picture = open_ok(file);
        ASSERT_EQ(picture.width(), 5);
        ASSERT_EQ(picture.height(), 4);
        expect_near(at(picture, 2, 2), {255, 0, 0}, 40);
    }
}

TEST_F(ImagingFiles, GifGivesItsFirstFrame) {
    const vips::VImage green =
        vips::VImage::black(4, 2).new_from_image({0, 255, 0}).cast(VIPS_FORMAT_UCHAR);
    const vips::VImage blue =
        vips::VImage::black(4, 2).new_from_image({0, 0, 255}).cast(VIPS_FORMAT_UCHAR);
    // The two frames are stacked into one image of 4 x 4, and a page height of 2 tells the saver
    // to cut it into two. The copy gives an image whose metadata may be changed.
    vips::VImage frames = green.join(blue, VIPS_DIRECTION_VERTICAL).copy();
    frames.set("page-height", 2);
    const QString file = path("anim.gif");
    frames.gifsave(QFile::encodeName(file).constData());
    const Picture picture = open_ok(file);
    ASSERT_EQ(picture.width(), 4);
    // A height of 4 here would mean that both frames were loaded as one tall picture.
    ASSERT_EQ(picture.height(), 2);
    expect_near(at(picture, 3, 1), {0, 255, 0}, 8);
}

TEST_F(ImagingFiles, CmykJpegOpensAsRgb) {
    // Left column no ink (white paper), right column full black ink.
    vips::VImage cmyk =
        vips::VImage::black(2, 2, vips::VImage::option()->set("bands", 4)).cast(VIPS_FORMAT_UCHAR);
    // Puts a strip one pixel wide and two high at x = 1, so the right column has 255 in the fourth
    // band, the black ink, and the left column keeps 0 in all four.
    cmyk = cmyk.insert(
        vips::VImage::black(1, 2).new_from_image({0, 0, 0, 255}).cast(VIPS_FORMAT_UCHAR), 1, 0);
    // Four bands alone don't say what they hold; this tag makes them inks for the saver.
    cmyk = cmyk.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_CMYK));
    const QString file = path("cmyk.jpg");
    cmyk.jpegsave(QFile::encodeName(file).constData(), vips::VImage::option()->set("Q", 100));
    const Picture picture = open_ok(file);
    ASSERT_EQ(picture.width(), 2);
    // The bounds are wide because the exact RGB values depend on the colour conversion. Inverted
    // inks would still fail, since paper and ink would change places.
    EXPECT_GT(picture.red(0, 0), 220);
    EXPECT_GT(picture.blue(0, 1), 220);
    EXPECT_LT(picture.red(1, 0), 90);
    EXPECT_LT(picture.green(1, 1), 90);
}

TEST_F(ImagingFiles, BmpIsKnownByItsContent) {
    // Qt reads BMP: the libvips loader for it stays blocked.
    const QString file =
        write("really-a-bmp.png", encoded(gradient_picture().to_qimage().value(), "BMP"));
    const Picture picture = open_ok(file);
    ASSERT_EQ(picture.width(), 4 * block_pixels);
    // The last pixel is in block (3, 2), so it is (3 * 60, 2 * 80, 90). BMP usually stores its
    // bottom row first, and a picture left upside down would show green 0 here.
    EXPECT_EQ(at(picture, picture.width() - 1, picture.height() - 1), (Rgb{180, 160, 90}));
}

TEST_F(ImagingFiles, FileReplacedOnDiskOpensAsItsNewContent) {
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    write("same.png", encoded(image, "PNG"));
    EXPECT_EQ(at(open_ok(path("same.png")), 1, 1), (Rgb{255, 0, 0}));
    // The name and the size stay the same and only the content changes. libvips keeps recent
    // operations and can answer a repeated load by file name from that cache, which would show red
    // again.
    image.fill(Qt::blue);
    write("same.png", encoded(image, "PNG"));
    EXPECT_EQ(at(open_ok(path("same.png")), 1, 1), (Rgb{0, 0, 255}));
}

TEST_F(ImagingFiles, NonPicturesDamagedAndHugeFilesAreRefused) {
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::green);
    const QByteArray png = encoded(small, "PNG");
    const QByteArray bmp = encoded(small, "BMP");
    // Only the claimed size changes, to 400 million pixels, while the body stays that of an 8 x 8
    // picture.
    QByteArray huge_bmp = bmp;
    qToLittleEndian<std::int32_t>(20000, huge_bmp.data() + 18);  // BITMAPINFOHEADER width
    qToLittleEndian<std::int32_t>(20000, huge_bmp.data() + 22);  // and height

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The cases cover content that is no picture whatever its name says, readable formats that are
    // not accepted, headers that claim too much, and cut files. The 40 bytes of truncated.bmp end
    // inside the 54 bytes of headers, while half.bmp keeps its headers and loses pixels.
    const Case cases[] = {
        {"empty.png", QByteArray()},
        {"text.jpg", "just some words, no picture\n"},
        {"table.csv", "1,2,3\n4,5,6\n"},
        {"drawing.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
         "<rect width=\"10\" height=\"10\" fill=\"red\"/></svg>\n"},
        {"drawing.png", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>\n"},
        {"paper.pdf",
         "%PDF-1.1\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
         "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
         "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 10 10]>>endobj\n"
         "trailer<</Root 1 0 R>>\n%%EOF\n"},
        {"portable.ppm", "P3\n2 1\n255\n255 0 0 0 255 0\n"},
        {"huge.png", png_claiming(png, 20000, 20000)},
        {"huge.bmp", huge_bmp},
        {"truncated.bmp", bmp.left(40)},
        {"half.bmp", bmp.left(bmp.size() / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        EXPECT_FALSE(Picture::open(write(c.name, c.bytes), &why).has_value());
        EXPECT_FALSE(why.isEmpty());
    }
    EXPECT_FALSE(Picture::open(path("missing.png")).has_value());
    EXPECT_FALSE(Picture::open(path("")).has_value());  // the folder itself
}

TEST_F(ImagingFiles, TruncatedFilesAreRefused) {
    QImage noisy(64, 64, QImage::Format_RGB32);
    // Uneven pixels compress badly, so the files stay long and a cut at half their length takes
    // away picture data and not just a trailer.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.setPixel(x, y, qRgb(x * 37 % 256, y * 91 % 256, (x * y) % 256));
    const Picture picture = Picture::from_qimage(noisy);
    for (const char* name : {"whole.png", "whole.jpg", "whole.gif", "whole.webp", "whole.tif"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(picture.save(path(name)));
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        const QString cut = write(QStringLiteral("cut-") + name, whole.left(whole.size() / 2));
        // Many rounds: a lost error shows only now and then.
        for (int round = 0; round < 20; ++round) {
            QString why;
            // ASSERT ends the test at the first cut file that opens, instead of repeating the same
            // failure for the remaining rounds.
            ASSERT_FALSE(Picture::open(cut, &why).has_value()) << "round " << round;
            EXPECT_FALSE(why.isEmpty());
        }
    }
}

TEST_F(ImagingFiles, LoadersOutsideTheAllowListAreBlockedInTheLibrary) {
    // Even code that asks libvips directly can't reach the document and drawing loaders.
    const QString svg =
        write("direct.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>");
    // A complete picture of one pixel, so the refusal below can't come from damage in the file.
    const QString ppm = write("direct.ppm", "P3\n1 1\n255\n1 2 3\n");
    for (const QString& file : {svg, ppm}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_THROW(vips::VImage::new_from_file(QFile::encodeName(file).constData()),
                     vips::VError);
        vips_error_clear();
    }
    // Names the loader directly, so no search by content comes before it and the block has to hold
    // for the operation itself.
    EXPECT_THROW(vips::VImage::magickload(QFile::encodeName(ppm).constData()), vips::VError);
    vips_error_clear();
}

TEST_F(ImagingFiles, PictureJustUnderTheLimitPassesTheHeaderCheck) {
    // The limit check reads the header only: a claimed 10000 x 10000 (at the limit) gets past
    // it and then fails as damaged, while 10000 x 10001 is refused for its size.
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::green);
    const QByteArray png = encoded(small, "PNG");
    QString why;
    EXPECT_FALSE(Picture::open(write("at.png", png_claiming(png, 10000, 10000)), &why).has_value());
    // Both files fail to open, so only the reason tells them apart: 100,000,000 pixels must not be
    // refused for the limit, 100,010,000 must.
    EXPECT_FALSE(why.contains("limit")) << why.toStdString();
    EXPECT_FALSE(
        Picture::open(write("over.png", png_claiming(png, 10000, 10001)), &why).has_value());
    EXPECT_TRUE(why.contains("limit")) << why.toStdString();
}

TEST_F(ImagingFiles, StoredSizeComesFromTheHeaderAlone) {
    // Width and height differ, so a size with the two swapped would fail.
    QImage small(8, 6, QImage::Format_RGB32);
    small.fill(Qt::green);
    const QByteArray png = encoded(small, "PNG");
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<QSize> size;
    };
    const Case cases[] = {
        {"small.png", png, QSize(8, 6)},
        {"small.bmp", encoded(small, "BMP"), QSize(8, 6)},
        // No pixel is read: a body that fails to decode still has the size its header claims.
        {"at.png", png_claiming(png, 10000, 10000), QSize(10000, 10000)},
        {"over.png", png_claiming(png, 10000, 10001), std::nullopt},
        {"text.png", "just some words, no picture\n", std::nullopt},
        {"empty.png", QByteArray(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The optional values are compared whole: a refused file must give no size at all, not an
        // empty one.
        EXPECT_EQ(Picture::stored_size(write(c.name, c.bytes)), c.size);
    }
    EXPECT_EQ(Picture::stored_size(path("missing.png")), std::nullopt);
}

}  // namespace
