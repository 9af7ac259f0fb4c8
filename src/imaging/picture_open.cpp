// Opening picture files. libvips decodes lazily, so every check that decides whether a file
// opens (allowed loader, pixel limit, damage) happens here, and the pixels are decoded in full
// before open() answers.
#include "imaging/bmp_reading.h"
#include "imaging/failure.h"
#include "imaging/image_library.h"
#include "imaging/picture.h"
#include "imaging/vips_pixels.h"

#include <QFile>
#include <QFileInfo>

namespace imaging {

namespace {

constexpr int decode_workers = 1;

// Any band layout and depth the loaders give, as 8-bit sRGB with alpha laid over black.
vips::VImage to_rgb8(vips::VImage image) {
    if (image.has_alpha()) {
        // flatten picks the alpha scale (255 or 65535) from the interpretation.
        image = image.flatten();
    }
    try {
        image = image.colourspace(VIPS_INTERPRETATION_sRGB);
    } catch (const vips::VError&) {
        // No colour route (unusual TIFF layouts): take the bands as they are.
        take_library_error();
    }
    if (image.format() != VIPS_FORMAT_UCHAR) {
        const bool wide = image.format() == VIPS_FORMAT_USHORT || image.format() == VIPS_FORMAT_SHORT;
        image = image.cast(VIPS_FORMAT_UCHAR, vips::VImage::option()->set("shift", wide));
    }
    if (image.bands() < 3) {
        const vips::VImage first = image.extract_band(0);
        image = first.bandjoin({first, first});
    } else if (image.bands() > 3) {
        image = image.extract_band(0, vips::VImage::option()->set("n", 3));
    }
    return image;
}

std::optional<Picture> open_with_vips(const QString& path, QString* why) {
    if (!image_library_ready()) {
        fail(why, QStringLiteral("the image library did not start"));
        return std::nullopt;
    }
    const QByteArray file_name = QFile::encodeName(path);
    const std::string loader = allowed_loader_for(file_name.constData());
    if (loader.empty()) {
        fail(why, QStringLiteral("not a picture in a supported format"));
        return std::nullopt;
    }
    try {
        vips::VImage image;
        // Sequential access streams the one top-to-bottom pass that decoding needs; failing on
        // errors turns damaged and truncated files into a failed open instead of grey rows.
        vips::VImage::call(loader.c_str(), vips::VImage::option()
                                               ->set("filename", file_name.constData())
                                               ->set("out", &image)
                                               ->set("access", VIPS_ACCESS_SEQUENTIAL)
                                               ->set("fail_on", VIPS_FAIL_ON_ERROR));
        // Only the header has been read so far.
        if (over_limit(image.width(), image.height())) {
            fail(why, too_large(image.width(), image.height()));
            return std::nullopt;
        }
        // With several workers, libvips 8.14 now and then loses a loader's error and hands
        // back the undecoded rows as if all went well. Decoding is serial in a sequential load
        // anyway, so one worker costs little and lets every damaged file fail.
        vips::VImage decoded = to_rgb8(image).copy();
        decoded.set(VIPS_META_CONCURRENCY, decode_workers);
        return picture_from_vips(decoded);
    } catch (const vips::VError& error) {
        take_library_error();
        fail(why, QString::fromUtf8(error.what()).trimmed());
    } catch (const std::bad_alloc&) {
        take_library_error();
        fail(why, QStringLiteral("not enough memory for the picture"));
    }
    return std::nullopt;
}

}  // namespace

std::optional<Picture> Picture::open(const QString& path, QString* why) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        fail(why, QStringLiteral("can't read the file"));
        return std::nullopt;
    }
    if (file.size() == 0) {
        fail(why, QStringLiteral("empty file"));
        return std::nullopt;
    }
    const bool bmp = is_bmp(file);
    file.close();
    if (bmp) {
        return open_bmp(path, why);
    }
    return open_with_vips(path, why);
}

}  // namespace imaging
