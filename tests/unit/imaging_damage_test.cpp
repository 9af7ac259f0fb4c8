// Damaged pictures: one rule for every way a picture is opened (plain, for sizes, for a view):
// a file whose decoder reports damage, or whose damage the decoder reads past, is refused with
// a reason; files that only carry harmless faults open. And files too large to hold a picture
// are refused before they are read.
#include "imaging/picture.h"

#include "open_paths.h"
#include "test_pictures.h"

#include <gtest/gtest.h>
#include <vips/vips8>

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using imaging::Picture;
using open_paths::Answers;
using open_paths::open_every_way;

struct Chunk {
    QByteArray type;
    QByteArray data;
};

std::vector<Chunk> chunks_of(const QByteArray& png) {
    std::vector<Chunk> chunks;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto length = qFromBigEndian<quint32>(png.constData() + at);
        chunks.push_back({png.mid(at + 4, 4), png.mid(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

// The PNG of these chunks, each with a right checksum unless its type is in `bad_crc`.
QByteArray png_of(const std::vector<Chunk>& chunks, const QByteArray& bad_crc = {}) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    for (const Chunk& chunk : chunks) {
        char word[4];
        qToBigEndian<quint32>(chunk.data.size(), word);
        png.append(word, 4);
        const QByteArray body = chunk.type + chunk.data;
        png.append(body);
        quint32 crc = png_crc32(body.constData(), static_cast<int>(body.size()));
        if (chunk.type == bad_crc) crc ^= 1;
        qToBigEndian<quint32>(crc, word);
        png.append(word, 4);
    }
    return png;
}

Chunk* find(std::vector<Chunk>& chunks, const char* type) {
    for (Chunk& chunk : chunks)
        if (chunk.type == type) return &chunk;
    return nullptr;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

QByteArray noisy_png() { return encoded(gradient(64, 48).to_qimage().value(), "PNG"); }

// Two colours in a palette of two; `palette_size` 1 leaves index 1 beyond the palette.
QByteArray palette_png(int palette_size) {
    QImage image(8, 8, QImage::Format_Indexed8);
    image.setColorTable({qRgb(200, 0, 0), qRgb(0, 0, 200)});
    image.fill(0);
    image.setPixel(7, 7, 1);
    std::vector<Chunk> chunks = chunks_of(encoded(image, "PNG"));
    find(chunks, "PLTE")->data.truncate(3 * palette_size);
    return png_of(chunks);
}

QByteArray progressive_jpeg() {
    const Picture picture = gradient(64, 48);
    const vips::VImage image = vips::VImage::new_from_memory(
        const_cast<std::uint8_t*>(picture.row(0)), 64 * 48 * 3, 64, 48, 3, VIPS_FORMAT_UCHAR);
    void* data = nullptr;
    std::size_t size = 0;
    image.write_to_buffer(".jpg", &data, &size, vips::VImage::option()->set("interlace", true));
    QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(size));
    g_free(data);
    return bytes;
}

// The first `scans` scans of a JPEG, closed by a proper end marker.
QByteArray first_scans(const QByteArray& jpeg, int scans) {
    qsizetype at = -1;
    for (int i = 0; i <= scans; ++i) at = jpeg.indexOf("\xff\xda", at + 1);
    return jpeg.left(at) + QByteArray("\xff\xd9", 2);
}

// A 4 x 2 BMP of 8-bit run-length coded pixels `runs`, with a palette of two colours.
QByteArray run_length_bmp(const QByteArray& runs) {
    constexpr int palette_bytes = 2 * 4;
    constexpr int headers = 14 + 40;
    QByteArray bmp(headers + palette_bytes, '\0');
    char* h = bmp.data();
    h[0] = 'B';
    h[1] = 'M';
    qToLittleEndian<quint32>(headers + palette_bytes + runs.size(), h + 2);
    qToLittleEndian<quint32>(headers + palette_bytes, h + 10);
    qToLittleEndian<quint32>(40, h + 14);
    qToLittleEndian<qint32>(4, h + 18);
    qToLittleEndian<qint32>(2, h + 22);
    qToLittleEndian<quint16>(1, h + 26);
    qToLittleEndian<quint16>(8, h + 28);
    qToLittleEndian<quint32>(1, h + 30);  // 8-bit runs
    qToLittleEndian<quint32>(runs.size(), h + 34);
    qToLittleEndian<quint32>(2, h + 46);  // colours used
    const char palette[palette_bytes] = {0, 0, char(200), 0, char(200), 0, 0, 0};
    std::memcpy(h + headers, palette, palette_bytes);
    return bmp + runs;
}

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (int v : values) result.append(static_cast<char>(v));
    return result;
}

class DamagedPictures : public testing::Test {
protected:
    void SetUp() override {
        imaging::init_image_library();
        ASSERT_TRUE(dir_.isValid());
    }
    QString write(const QString& name, const QByteArray& content) const {
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

TEST_F(DamagedPictures, EveryOpenPathRefusesDamageTheDecoderReadsPast) {
    const QByteArray png = noisy_png();
    std::vector<Chunk> bad_zlib = chunks_of(png);
    QByteArray& idat = find(bad_zlib, "IDAT")->data;
    idat[idat.size() - 1] = static_cast<char>(idat.back() ^ 0x5a);  // the stream's checksum
    const QByteArray jpeg = progressive_jpeg();
    struct Case {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {
        {"zlib-checksum.png", png_of(bad_zlib)},
        {"no-end-chunk.png", png.left(png.size() - 12)},
        {"cut-in-end-chunk.png", png.left(png.size() - 6)},
        {"beyond-palette.png", palette_png(1)},
        {"image-data-crc.png", png_of(chunks_of(png), "IDAT")},
        {"three-scans.jpg", first_scans(jpeg, 3)},
        {"one-scan.jpg", first_scans(jpeg, 1)},
        {"run-past-row.bmp", run_length_bmp(bytes({9, 1, 0, 0, 4, 0, 0, 1}))},
        {"move-past-picture.bmp", run_length_bmp(bytes({4, 1, 0, 2, 0, 5, 0, 1}))},
        {"no-end-code.bmp", run_length_bmp(bytes({4, 1, 0, 0, 4, 0}))},
        {"rows-beyond.bmp", run_length_bmp(bytes({4, 1, 0, 0, 4, 0, 0, 0, 4, 1, 0, 1}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answers answers = open_every_way(write(c.name, c.content));
        EXPECT_EQ(answers.opened, 0);
        for (const QString& why : answers.why) EXPECT_FALSE(why.isEmpty());
    }
}

TEST_F(DamagedPictures, WholePicturesWithHarmlessFaultsOpen) {
    std::vector<Chunk> with_text = chunks_of(noisy_png());
    with_text.insert(with_text.begin() + 1, Chunk{"tEXt", "Comment\0words"});
    const QByteArray jpeg = progressive_jpeg();
    struct Case {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {
        {"whole.png", noisy_png()},
        {"text-chunk-crc.png", png_of(with_text, "tEXt")},
        {"full-palette.png", palette_png(2)},
        {"progressive.jpg", jpeg},
        {"runs.bmp", run_length_bmp(bytes({4, 1, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0, 1}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answers answers = open_every_way(write(c.name, c.content));
        EXPECT_EQ(answers.opened, 3) << answers.why[0].toStdString();
    }
    const std::optional<Picture> runs = Picture::open(path("runs.bmp"));
    ASSERT_TRUE(runs);
    EXPECT_EQ(runs->blue(0, 1), 200);  // the bottom row, first in the file
    EXPECT_EQ(runs->red(1, 0), 200);   // the top row's run
    EXPECT_EQ(runs->blue(3, 0), 200);  // the pixel after the move
}

// A PNG of every layout the library's loader expands (palette with and without transparency,
// packed palettes and greys, grey with alpha, 16 bits, a transparency chunk on RGB, a profile)
// must show as that loader would have made it, now that the rows come from the reader that
// checks them: the same pixels saved as TIFF, whose rows the library still makes, are the
// measure.
QImage noisy_qimage(QImage::Format format, int colours = 0) {
    QImage image(37, 29, format);
    if (colours > 0) {
        QList<QRgb> table;
        for (int i = 0; i < colours; ++i)
            table.append(qRgba(i * 255 / colours, 255 - i * 37 % 256, i * 91 % 256,
                               i % 3 == 0 ? 255 : i * 40 % 256));
        image.setColorTable(table);
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (colours > 0) {
                image.setPixel(x, y, static_cast<uint>((x * 7 + y * 3) % colours));
            } else {
                image.setPixelColor(x, y,
                                    QColor::fromRgba64(static_cast<quint16>(x * 1789),
                                                       static_cast<quint16>(y * 2251),
                                                       static_cast<quint16>((x * y * 577) % 65536),
                                                       static_cast<quint16>(65535 - x * 997)));
            }
        }
    return image;
}

// A grey PNG (with alpha when `bands` is 2) as the library writes it at `bit_depth`.
QByteArray grey_png(int bands, int bit_depth) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(37 * 29 * bands));
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 13);
    const vips::VImage image =
        vips::VImage::new_from_memory(pixels.data(), pixels.size(), 37, 29, bands,
                                      VIPS_FORMAT_UCHAR)
            .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_B_W));
    void* data = nullptr;
    std::size_t size = 0;
    image.write_to_buffer(".png", &data, &size, vips::VImage::option()->set("bitdepth", bit_depth));
    QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(size));
    g_free(data);
    return bytes;
}

// The PNG with the colour (10, 20, 30) made transparent.
QByteArray with_rgb_transparency(const QByteArray& png) {
    std::vector<Chunk> chunks = chunks_of(png);
    const auto idat =
        std::find_if(chunks.begin(), chunks.end(), [](const Chunk& c) { return c.type == "IDAT"; });
    chunks.insert(idat, Chunk{"tRNS", bytes({0, 10, 0, 20, 0, 30})});  // that colour is clear
    return png_of(chunks);
}

TEST_F(DamagedPictures, PngsShowAsTheLibrarysLoaderMakesThem) {
    QImage profiled = noisy_qimage(QImage::Format_RGB888);
    profiled.setColorSpace(QColorSpace::AdobeRgb);
    QImage keyed = noisy_qimage(QImage::Format_RGB888);
    keyed.setPixel(3, 3, qRgb(10, 20, 30));
    struct Case {
        const char* name;
        QByteArray png;
    };
    const Case cases[] = {
        {"rgb", encoded(noisy_qimage(QImage::Format_RGB888), "PNG")},
        {"rgba", encoded(noisy_qimage(QImage::Format_ARGB32), "PNG")},
        {"rgba-16", encoded(noisy_qimage(QImage::Format_RGBA64), "PNG")},
        {"grey-16", encoded(noisy_qimage(QImage::Format_Grayscale16), "PNG")},
        {"palette-8", encoded(noisy_qimage(QImage::Format_Indexed8, 200), "PNG")},
        {"palette-4", encoded(noisy_qimage(QImage::Format_Indexed8, 11), "PNG")},
        {"palette-1", encoded(noisy_qimage(QImage::Format_Indexed8, 2), "PNG")},
        {"grey-alpha", grey_png(2, 8)},
        {"grey-1", grey_png(1, 1)},
        {"grey-4", grey_png(1, 4)},
        {"rgb-transparency", with_rgb_transparency(encoded(keyed, "PNG"))},
        {"profile", encoded(profiled, "PNG")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString png = write(QString(c.name) + ".png", c.png);
        const QString tif = path(QString(c.name) + ".tif");
        vips::VImage::new_from_file(png.toUtf8().constData())
            .write_to_file(tif.toUtf8().constData());
        const std::optional<Picture> from_png = Picture::open(png);
        const std::optional<Picture> from_tif = Picture::open(tif);
        ASSERT_TRUE(from_png && from_tif);
        EXPECT_EQ(max_difference(*from_png, *from_tif), 0);
        // Streamed through the resize, as a view prepares it.
        const std::optional<Picture> small_png =
            Picture::open_for_sizes(png, open_paths::quarter_size, nullptr);
        const std::optional<Picture> small_tif =
            Picture::open_for_sizes(tif, open_paths::quarter_size, nullptr);
        ASSERT_TRUE(small_png && small_tif);
        EXPECT_EQ(
            max_difference(small_png->resized(9, 7).value(), small_tif->resized(9, 7).value()), 0);
    }
}

TEST_F(DamagedPictures, FileTooLargeForAnyPictureIsRefusedBeforeItIsRead) {
    QFile file(path("huge.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(progressive_jpeg().left(200));                       // begins like a JPEG
    ASSERT_TRUE(file.resize(imaging::max_picture_file_bytes + 1));  // sparse: nothing on disk
    file.close();
    const Answers answers = open_every_way(file.fileName());
    EXPECT_EQ(answers.opened, 0);
    for (const QString& why : answers.why) EXPECT_TRUE(why.contains("limit")) << why.toStdString();
}

}  // namespace
