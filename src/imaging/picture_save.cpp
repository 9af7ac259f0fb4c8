// Saving in the format that the file name's extension names, with the encoder's own default
// options (no quality or metadata options). The file is encoded in memory and then replaces the
// old one in a single step, so a failed save leaves the old file whole. A picture's pixels are in
// the screen's colours; a file gets them as sRGB, and every format that can carry a profile
// carries the sRGB one, so that a colour-managed program shows the colours the picture was shown
// in here.
#include "imaging/failure.h"
#include "imaging/image_library.h"
#include "imaging/picture.h"
#include "imaging/screen_colours.h"
#include "imaging/vips_pixels.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>

namespace imaging {

namespace {

// The libvips saver suffix for an extension, or null when libvips does not save it.
const char* vips_suffix_for(const QString& extension) {
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")) return ".jpg";
    if (extension == QLatin1String("png")) return ".png";
    if (extension == QLatin1String("webp")) return ".webp";
    if (extension == QLatin1String("tif") || extension == QLatin1String("tiff")) return ".tif";
    if (extension == QLatin1String("gif")) return ".gif";
    return nullptr;
}

bool encode_with_vips(const Picture& picture, const char* suffix, QByteArray* bytes, QString* why) {
    if (!image_library_ready()) {
        return fail(why, QStringLiteral("the image library did not start"));
    }
    try {
        void* data = nullptr;
        std::size_t size = 0;
        tagged_srgb(vips_view(picture)).write_to_buffer(suffix, &data, &size);
        *bytes = QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size));
        g_free(data);
        return true;
    } catch (const vips::VError& error) {
        take_library_error();
        return fail(why, QString::fromUtf8(error.what()).trimmed());
    }
}

// BMP carries no profile: its pixels count as sRGB.
bool encode_bmp(const Picture& picture, QByteArray* bytes, QString* why) {
    std::optional<QImage> image;
    try {
        image = screen_colours_are_srgb()
                    ? picture.to_qimage(why)
                    : picture_from_vips(tagged_srgb(vips_view(picture))).to_qimage(why);
    } catch (const vips::VError& error) {
        take_library_error();
        return fail(why, QString::fromUtf8(error.what()).trimmed());
    }
    if (!image) return false;
    QBuffer buffer(bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image->save(&buffer, "BMP")) {
        return fail(why, QStringLiteral("BMP encoding failed"));
    }
    return true;
}

}  // namespace

std::optional<QByteArray> Picture::encoded(const QString& file_name, QString* why) const {
    if (empty()) {
        fail(why, QStringLiteral("nothing to save"));
        return std::nullopt;
    }
    // Before anything is encoded: a picture whose pixels can't be had gives nothing.
    if (!ensure_decoded(why)) return std::nullopt;
    const QString extension = QFileInfo(file_name).suffix().toLower();
    QByteArray bytes;
    if (extension == QLatin1String("bmp")) {
        if (!encode_bmp(*this, &bytes, why)) return std::nullopt;
    } else if (const char* suffix = vips_suffix_for(extension)) {
        if (!encode_with_vips(*this, suffix, &bytes, why)) return std::nullopt;
    } else {
        fail(why, QStringLiteral("can't save pictures as \"%1\"").arg(extension));
        return std::nullopt;
    }
    return bytes;
}

bool Picture::save(const QString& path, QString* why) const {
    const std::optional<QByteArray> bytes = encoded(path, why);
    if (!bytes) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
        return fail(why, QStringLiteral("can't write the file: %1").arg(file.errorString()));
    }
    return true;
}

}  // namespace imaging
